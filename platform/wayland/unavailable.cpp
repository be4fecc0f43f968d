// The stand-in for a build without libwayland: Wayland is never available.
#include "wayland/run.hpp"

namespace wayland {

std::optional<runner::RunResult> run(std::string_view, const runner::Settings&, runner::AppFactory&,
                                     runner::Error& refused) {
    refused = {runner::ErrorKind::event_loop, "this build has no Wayland support"};
    return std::nullopt;
}

}  // namespace wayland
