#include "runner/scale_rounding.hpp"

#include <algorithm>
#include <cmath>

#include "runner/limits.hpp"

namespace runner {

std::uint32_t whole_side(double length) {
    // Sides stay below 2^18 here, where a double is exact to about 1e-11 of a pixel.
    constexpr double half_tolerance = 1e-6;
    if (!(length > 0.0)) return 1;  // NaN too
    const double rounded = std::floor(length + 0.5 + half_tolerance);
    return static_cast<std::uint32_t>(
        std::clamp(rounded, 1.0, static_cast<double>(limits::max_window_side)));
}

PixelSize logical_size(PixelSize pixels, double scale) {
    const double s = limits::scale_factor(scale).value_or(1.0);
    return {whole_side(pixels.width / s), whole_side(pixels.height / s)};
}

PixelSize pixel_size(PixelSize logical, double scale) {
    const double s = limits::scale_factor(scale).value_or(1.0);
    return {whole_side(logical.width * s), whole_side(logical.height * s)};
}

namespace {

std::uint32_t rescaled_side(std::uint32_t side, double old_scale, double new_scale) {
    // Both scales are positive and finite here, so this is a number, though perhaps huge.
    return whole_side(static_cast<double>(side) / old_scale * new_scale);
}

}  // namespace

PixelSize size_after_scale_change(PixelSize size, double old_scale, double new_scale,
                                  bool keep_pixels) {
    const bool usable =
        std::isfinite(old_scale) && old_scale > 0.0 && std::isfinite(new_scale) && new_scale > 0.0;
    if (keep_pixels || !usable) return size;
    return {rescaled_side(size.width, old_scale, new_scale),
            rescaled_side(size.height, old_scale, new_scale)};
}

}  // namespace runner
