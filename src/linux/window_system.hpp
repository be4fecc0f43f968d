#pragma once
// Which window system the Linux program starts on. Wayland where the session names a compositor,
// X11 otherwise; VELOMIRE_WINDOW_SYSTEM=wayland or =x11 forces one (the command line stays
// ignored).
#include <optional>
#include <string>
#include <string_view>

#include "common/result.hpp"

enum class WindowSystem : unsigned char { wayland, x11 };

struct WindowSystemChoice {
    WindowSystem first = WindowSystem::x11;
    bool x11_after = false;  // when no compositor answers, X11 is tried next
    friend bool operator==(const WindowSystemChoice&, const WindowSystemChoice&) = default;
};

// From the environment's VELOMIRE_WINDOW_SYSTEM (`forced`), WAYLAND_DISPLAY and WAYLAND_SOCKET
// (unset and empty alike say nothing). An unknown forced name is an error naming it.
common::Result<WindowSystemChoice, std::string> choose_window_system(
    std::optional<std::string_view> forced, std::optional<std::string_view> wayland_display,
    std::optional<std::string_view> wayland_socket);
