#pragma once
// Which of the listed pixel formats (WGL) or configurations (EGL) the window's surface takes, as
// plain data, so that the rules can be checked over made-up lists.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "runner/acceleration_passes.hpp"
#include "runner/window_layer.hpp"

namespace win32 {

// WGL's three levels are the shared rule's own: `none` is the system's software renderer.
using runner::Acceleration;

// One listed format as the choice sees it.
struct FormatTraits {
    // RGBA 8/8/8/8, the asked depth and stencil, double-buffered, drawn to a window by OpenGL.
    bool usable = false;
    Acceleration acceleration = Acceleration::full;
    std::uint32_t samples = 0;  // of its multisample buffer; 0: none
    bool swap_copy = false;     // a swap copies the back buffer and leaves it as it was
};

// The place in `formats` of the one to take, or none. Of the usable formats with at least the
// asked samples:
// - the first pass of the hardware-acceleration setting (runner/acceleration_passes.hpp) that
//   takes any: required, only fully accelerated ones; off, the unaccelerated ones where there
//   are any, else all; preferred, all;
// - of those, the fewest samples (with none asked: no multisample buffer where any has none);
// - of those, the first whose swaps copy, else the first.
std::optional<std::size_t> choose_format(std::span<const FormatTraits> formats,
                                         const runner::GlRequest& request);

}  // namespace win32
