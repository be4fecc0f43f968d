#pragma once
// The program on X11, for the start-up choice of window system.
#include <string_view>

#include "runner/run.hpp"

namespace x11 {

// Opens the display named by $DISPLAY and runs the program there until it ends.
runner::RunResult run(std::string_view app_name, const runner::Settings& settings,
                      runner::AppFactory factory);

}  // namespace x11
