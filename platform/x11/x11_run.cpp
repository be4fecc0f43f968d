// The run operation on X11: the display's event loop driving the platform-neutral runner.
#include "x11/x11_run.hpp"

#include <utility>

#include "runner/runner.hpp"
#include "x11/x11_layer.hpp"

namespace x11 {

runner::RunResult run(std::string_view app_name, const runner::Settings& settings,
                      runner::AppFactory factory) {
    auto layer = X11Layer::open(std::string(app_name));
    if (!layer) return common::Unexpected{std::move(layer.error())};
    runner::Runner runner(**layer, app_name, settings, std::move(factory));
    (*layer)->run(runner);
    return runner.result();
}

}  // namespace x11
