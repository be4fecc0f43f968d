// The run operation on Linux: the window system chosen at start (linux/window_system.hpp), then
// that layer's event loop.
#include "runner/run.hpp"

#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <utility>

#include "linux/window_system.hpp"
#include "wayland/run.hpp"
#include "x11/run.hpp"

namespace runner {

namespace {

std::optional<std::string_view> environment(const char* name) {
    const char* value = std::getenv(name);
    if (!value) return std::nullopt;
    return std::string_view(value);
}

}  // namespace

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
    auto choice =
        choose_window_system(environment("VELOMIRE_WINDOW_SYSTEM"), environment("WAYLAND_DISPLAY"),
                             environment("WAYLAND_SOCKET"));
    if (!choice) return common::Unexpected{Error{ErrorKind::event_loop, choice.error()}};
    if (choice->first == WindowSystem::x11) return x11::run(app_name, settings, std::move(factory));

    Error refused;
    if (auto ran_there = wayland::run(app_name, settings, factory, refused)) return *ran_there;
    if (!choice->x11_after) return common::Unexpected{std::move(refused)};
    RunResult result = x11::run(app_name, settings, std::move(factory));
    // Neither answered: the one line names both.
    if (!result && result.error().kind == ErrorKind::event_loop && !refused.details.empty())
        result.error().details = refused.details + "; " + result.error().details;
    return result;
}

}  // namespace runner
