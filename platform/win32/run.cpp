// The run operation on Windows: the process's event loop driving the platform-neutral runner.
#include "runner/run.hpp"

#include "runner/runner.hpp"
#include "win32/event_loop.hpp"

namespace runner {

RunResult run(std::string_view app_name, const Settings& settings, AppFactory factory) {
    auto loop = win32::EventLoop::instance();
    if (!loop) return common::Unexpected{std::move(loop.error())};
    Runner runner(**loop, app_name, settings, std::move(factory));
    if (auto ran = (*loop)->run(runner); !ran) return ran;
    return runner.result();
}

}  // namespace runner
