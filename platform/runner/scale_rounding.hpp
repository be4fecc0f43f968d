#pragma once
// How a length crosses from one scale to another: the one rounding rule of every window layer.
// A length times or divided by a scale goes to the nearest whole pixel, halves away from zero,
// and stays within 1 .. limits::max_window_side, so a window never vanishes or outgrows the
// window system. A scale such as 1.15 (138/120) has no exact binary fraction, so a product that
// is exactly a half can come out a hair below it: anything within a millionth of a pixel of a
// half counts as the half.
#include <cstdint>

#include "runner/settings.hpp"

namespace runner {

// `length` (positive and finite, or held to 1) rounded by the rule.
std::uint32_t whole_side(double length);

// The whole logical size nearest to `pixels` shown at `scale` (each side pixels / scale).
PixelSize logical_size(PixelSize pixels, double scale);

// The pixels that a logical size covers at `scale` (each side logical × scale): the buffer that a
// surface shown at that scale fills one to one.
PixelSize pixel_size(PixelSize logical, double scale);

// The client size after the scale factor changed from `old_scale` to `new_scale`: each side keeps
// its length in device-independent units, rounded by the one rule (`whole_side`), so that a
// window never vanishes or outgrows the window system. `keep_pixels` (maximised, full screen) or an
// unusable scale leaves the size as it is.
PixelSize size_after_scale_change(PixelSize size, double old_scale, double new_scale,
                                  bool keep_pixels);
// Whether a window keeps its pixel size across a scale change: a maximised or full-screen window
// fills what the window system gave it (the work area, the monitor), so its content rectangle in
// points changes instead. Every layer that resizes on a scale change asks this.
constexpr bool keeps_pixels_on_scale_change(bool maximized, bool fullscreen) {
    return maximized || fullscreen;
}

}  // namespace runner
