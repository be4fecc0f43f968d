/*
 * Picks the window system from three optional strings. A non-empty forced value decides alone,
 * giving a choice without fallback or an error; only without one do the two Wayland values count.
 */
#include "linux/window_system.hpp"

namespace {

bool named(std::optional<std::string_view> value) {
    return value && !value->empty();
}

}  // namespace

common::Result<WindowSystemChoice, std::string> choose_window_system(
    std::optional<std::string_view> forced, std::optional<std::string_view> wayland_display,
    std::optional<std::string_view> wayland_socket) {
    if (named(forced)) {
        // The match is exact, so "X11" or "wayland " with its trailing space falls through to the
        // error.
        if (*forced == "wayland") return WindowSystemChoice{WindowSystem::wayland, false};
        if (*forced == "x11") return WindowSystemChoice{WindowSystem::x11, false};
        // Shown in the error line: held short, whatever the environment holds.
        return common::Unexpected{"VELOMIRE_WINDOW_SYSTEM is \"" +
                                  std::string(forced->substr(0, 64)) +
                                  "\"; it may be wayland or x11"};
    }
    if (named(wayland_display) || named(wayland_socket))
        return WindowSystemChoice{WindowSystem::wayland, true};
    return WindowSystemChoice{WindowSystem::x11, false};
}
