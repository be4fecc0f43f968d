#pragma once
// The program on Wayland, for the start-up choice of window system.
#include <optional>
#include <string_view>

#include "runner/run.hpp"

namespace wayland {

// Connects to the compositor and runs the program there until it ends, with the run's result.
// Unset, with `refused` saying why, when no compositor answers (or this build has no Wayland):
// nothing has started then, and `factory` is untouched for another window system.
std::optional<runner::RunResult> run(std::string_view app_name, const runner::Settings& settings,
                                     runner::AppFactory& factory, runner::Error& refused);

}  // namespace wayland
