#pragma once
// The run operation: one per platform (CMake picks the platform's run.cpp).
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "common/result.hpp"
#include "runner/app.hpp"
#include "runner/app_frame.hpp"
#include "runner/error.hpp"
#include "runner/settings.hpp"

namespace runner {

// A new application, or an error text that becomes the application-creation kind.
using AppResult = common::Result<std::unique_ptr<App>, std::string>;
// Called at most once, at the end of set-up.
using AppFactory = std::function<AppResult(const CreationContext&)>;

using RunResult = common::Result<void, Error>;

// Creates the event loop and the window, calls the factory once and draws frames until the window
// is closed; returns only after the loop has ended. Must be called on the process's main thread,
// and only once: otherwise the event-loop kind.
RunResult run(std::string_view app_name, const Settings& settings, AppFactory factory);

}  // namespace runner
