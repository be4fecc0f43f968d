#pragma once
// The one rectangle a partial present names, in GL's window coordinates.
#include "runner/settings.hpp"
#include "toolkit/damage.hpp"

namespace runner {

// `changed` (top-left origin) cut to the surface and flipped to a lower-left origin; never empty:
// a one-pixel rectangle stands for "nothing", because the present calls read "no rectangle" as
// "everything".
struct SwapRect {
    int x = 0, y = 0, width = 1, height = 1;
};
SwapRect swap_rect(const toolkit::PixelRect& changed, PixelSize surface);

}  // namespace runner
