// The run operation on Wayland: the compositor's event loop driving the platform-neutral runner.
#include "wayland/wayland_run.hpp"

#include <utility>

#include "runner/runner.hpp"
#include "wayland/wayland_layer.hpp"

namespace wayland {

std::optional<runner::RunResult> run(std::string_view app_name, const runner::Settings& settings,
                                     runner::AppFactory& factory, runner::Error& refused) {
    auto layer = WaylandLayer::connect(std::string(app_name));
    if (!layer) {
        refused = std::move(layer.error());
        return std::nullopt;
    }
    runner::Runner runner(**layer, app_name, settings, std::move(factory));
    // A lost connection outweighs whatever the runner made of the frames it could not draw.
    if (auto loop = (*layer)->run(runner); !loop)
        return runner::RunResult{common::Unexpected{loop.error()}};
    return runner.result();
}

}  // namespace wayland
