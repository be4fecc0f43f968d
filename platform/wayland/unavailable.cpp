// The stand-in for a build without libwayland: Wayland is never available.
#include "wayland/wayland_run.hpp"

#include "runner/error_catalogue.hpp"

namespace wayland {

std::optional<runner::RunResult> run(std::string_view, const runner::Settings&, runner::AppFactory&,
                                     runner::Error& refused) {
    refused = runner::errors::no_wayland_support();
    return std::nullopt;
}

}  // namespace wayland
