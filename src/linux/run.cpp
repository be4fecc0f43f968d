// The run operation on Linux: the window system chosen at start (linux/window_system.hpp), then
// that layer's event loop.
#include "runner/run.hpp"

#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <utility>

#include "linux/window_system.hpp"
#include "runner/error_catalogue.hpp"
#include "wayland/wayland_run.hpp"
#include "x11/x11_run.hpp"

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
        return common::Unexpected{errors::not_on_main_thread()};
    }
    static std::atomic<bool> ran{false};
    if (ran.exchange(true)) {
        return common::Unexpected{errors::ran_before()};
    }
    auto choice =
        choose_window_system(environment("VELOMIRE_WINDOW_SYSTEM"), environment("WAYLAND_DISPLAY"),
                             environment("WAYLAND_SOCKET"));
    if (!choice) return common::Unexpected{errors::no_window_system(choice.error())};
    if (choice->first == WindowSystem::x11) return x11::run(app_name, settings, std::move(factory));

    Error refused;
    if (auto ran_there = wayland::run(app_name, settings, factory, refused)) return *ran_there;
    if (!choice->x11_after) return common::Unexpected{std::move(refused)};
    RunResult result = x11::run(app_name, settings, std::move(factory));
    // Neither answered: the one line names both.
    if (!result && result.error().kind == ErrorKind::event_loop && !refused.details.empty())
        result.error() = errors::joined(ErrorKind::event_loop, refused, result.error());
    return result;
}

}  // namespace runner
