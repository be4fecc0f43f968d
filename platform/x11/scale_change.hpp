#pragma once
// What a change of the display's scale does to the window's size: the size in device-independent
// units stays, unless the window is maximised or full screen, which keep their pixels.
#include "runner/settings.hpp"

namespace x11 {

// Each side becomes side / old_scale * new_scale, rounded to the nearest pixel (halves away from
// zero) and kept within 0 .. 2^32 - 1; `keep_pixels` (maximised, full screen) leaves it alone.
runner::PixelSize size_after_scale_change(runner::PixelSize size, double old_scale,
                                          double new_scale, bool keep_pixels);

}  // namespace x11
