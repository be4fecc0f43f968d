#pragma once
// Which of the configurations EGL lists for a request the window takes, as plain data, so that the
// rule can be checked over made-up lists.
#include <cstddef>
#include <optional>
#include <span>

#include "runner/settings.hpp"

namespace egl {

// What the walk reads of one configuration; `usable` is the layer's own condition (X11: an
// ordinary 24-bit visual); `slow` is EGL_CONFIG_CAVEAT's EGL_SLOW_CONFIG (a software renderer).
struct ConfigBits {
    int red = 0, green = 0, blue = 0, alpha = 0;
    bool usable = true;
    bool slow = false;
};

// Mesa lists a 10-bit configuration before the 8-bit ones, and one with alpha would make the
// window see-through under a compositor: the first usable one with exactly 8 bits of red, green
// and blue and none of alpha, else the first usable 8/8/8/8; none otherwise. Within each pass of
// the hardware-acceleration setting (runner/acceleration_passes.hpp), so the default changes
// nothing.
std::optional<std::size_t> exact_rgb8(
    std::span<const ConfigBits> configs,
    runner::HardwareAcceleration acceleration = runner::HardwareAcceleration::preferred);

}  // namespace egl
