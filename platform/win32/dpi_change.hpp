#pragma once
// The arithmetic of a change of the window's DPI (WM_DPICHANGED): the new client size, where the
// window goes, and the walk back onto the window's monitor. No system calls: the window layer
// passes in what it measured, so the rules can be checked with made-up frames and monitors.
#include <cstdint>
#include <functional>

#include "runner/settings.hpp"

namespace win32 {

// A 64-bit intermediate brought back into 32-bit coordinates, the nearest end for one outside.
std::int32_t clamp_to_coordinate(std::int64_t v);

// A window's or monitor's rectangle in screen pixels, right and bottom exclusive, as Windows'
// RECT. Its edges come from messages, so any edges are handled, however far apart or inverted:
// the sizes saturate instead of wrapping around (not toolkit::PixelRect, a damage rectangle for
// which inverted edges are empty).
struct ScreenRect {
    std::int32_t left = 0, top = 0, right = 0, bottom = 0;
    std::int32_t width() const { return clamp_to_coordinate(std::int64_t{right} - left); }
    std::int32_t height() const { return clamp_to_coordinate(std::int64_t{bottom} - top); }
    friend bool operator==(const ScreenRect&, const ScreenRect&) = default;
};

// How far the window's frame reaches beyond the client area on each side, in pixels.
struct FrameInsets {
    std::int32_t left = 0, top = 0, right = 0, bottom = 0;
};

// The outer rectangle: the client area of `client` size placed at the suggested rectangle's
// top-left corner moved in by the frame, with the frame around it.
ScreenRect outer_rect_for_client(const ScreenRect& suggested, const FrameInsets& frame,
                                 runner::PixelSize client);

// While the user drags the window across monitors: the outer rectangle moved sideways so that
// the cursor keeps its relative position across the window's width.
ScreenRect keep_cursor_in_place(const ScreenRect& outer, const ScreenRect& suggested,
                                std::int32_t cursor_x);

// A monitor as the walk sees it: an identity (null for "none") and its rectangle.
struct MonitorArea {
    const void* id = nullptr;
    ScreenRect area;
};

// The one-pixel step from a neighbouring monitor towards the window's monitor: horizontally
// where their left and right edges meet, vertically where their top and bottom edges meet.
struct PixelStep {
    std::int32_t dx = 0, dy = 0;
    friend bool operator==(const PixelStep&, const PixelStep&) = default;
};
PixelStep step_towards(const ScreenRect& other, const ScreenRect& home);

// Moves `outer` one pixel at a time until `monitor_of` says it is on `home`, for at most home's
// width + height steps. `monitor_of` answers for a rectangle (null id: on no monitor).
ScreenRect walk_onto_monitor(ScreenRect outer, const MonitorArea& home,
                             const std::function<MonitorArea(const ScreenRect&)>& monitor_of);

}  // namespace win32
