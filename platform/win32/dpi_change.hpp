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

// A rectangle in physical pixels, right and bottom exclusive, as Windows' RECT. Any edges are
// handled, however far apart: the sizes saturate instead of wrapping around.
struct PixelRect {
    std::int32_t left = 0, top = 0, right = 0, bottom = 0;
    std::int32_t width() const { return clamp_to_coordinate(std::int64_t{right} - left); }
    std::int32_t height() const { return clamp_to_coordinate(std::int64_t{bottom} - top); }
    friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

// How far the window's frame reaches beyond the client area on each side, in pixels.
struct FrameInsets {
    std::int32_t left = 0, top = 0, right = 0, bottom = 0;
};

// The outer rectangle: the client area of `client` size placed at the suggested rectangle's
// top-left corner moved in by the frame, with the frame around it.
PixelRect outer_rect_for_client(const PixelRect& suggested, const FrameInsets& frame,
                                runner::PixelSize client);

// While the user drags the window across monitors: the outer rectangle moved sideways so that
// the cursor keeps its relative position across the window's width.
PixelRect keep_cursor_in_place(const PixelRect& outer, const PixelRect& suggested,
                               std::int32_t cursor_x);

// A monitor as the walk sees it: an identity (null for "none") and its rectangle.
struct MonitorArea {
    const void* id = nullptr;
    PixelRect area;
};

// The one-pixel step from a neighbouring monitor towards the window's monitor: horizontally
// where their left and right edges meet, vertically where their top and bottom edges meet.
struct PixelStep {
    std::int32_t dx = 0, dy = 0;
    friend bool operator==(const PixelStep&, const PixelStep&) = default;
};
PixelStep step_towards(const PixelRect& other, const PixelRect& home);

// Moves `outer` one pixel at a time until `monitor_of` says it is on `home`, for at most home's
// width + height steps. `monitor_of` answers for a rectangle (null id: on no monitor).
PixelRect walk_onto_monitor(PixelRect outer, const MonitorArea& home,
                            const std::function<MonitorArea(const PixelRect&)>& monitor_of);

}  // namespace win32
