// The run operation on X11: the display's event loop driving the platform-neutral runner.
#include "runner/run.hpp"

#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <utility>

#include "runner/runner.hpp"
#include "x11/x11_layer.hpp"

namespace runner {

RunResult run(std::string_view app_name, const Settings& settings, AppFactory factory) {
    // The main thread is the one whose thread id is the process id.
    if (static_cast<pid_t>(syscall(SYS_gettid)) != getpid()) {
        return common::Unexpected{
            Error{ErrorKind::event_loop, "the event loop must be created on the main thread"}};
    }
    static std::atomic<bool> ran{false};
    if (ran.exchange(true)) {
        return common::Unexpected{
            Error{ErrorKind::event_loop, "the event loop can run only once per process"}};
    }
    auto layer = x11::X11Layer::open(std::string(app_name));
    if (!layer) return common::Unexpected{std::move(layer.error())};
    Runner runner(**layer, app_name, settings, std::move(factory));
    (*layer)->run(runner);
    return runner.result();
}

}  // namespace runner
