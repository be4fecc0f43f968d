/*
 * Recomputes a window's pixel size for a new display scale, handing it back untouched when a scale
 * is unusable.
 */
#include "x11/scale_change.hpp"

#include <cmath>
#include <cstdint>
#include <limits>

namespace x11 {

namespace {

std::uint32_t rescale(std::uint32_t side, double old_scale, double new_scale) {
    const double scaled = std::round(static_cast<double>(side) / old_scale * new_scale);
    if (!(scaled > 0.0)) return 0;  // also NaN
    constexpr double largest = std::numeric_limits<std::uint32_t>::max();
    // Compared before the cast, since converting an out-of-range double, infinity included, to an
    // integer is undefined.
    return scaled >= largest ? std::numeric_limits<std::uint32_t>::max()
                             : static_cast<std::uint32_t>(scaled);
}

}  // namespace

runner::PixelSize size_after_scale_change(runner::PixelSize size, double old_scale,
                                          double new_scale, bool keep_pixels) {
    // The negated tests also catch a NaN scale.
    if (keep_pixels || !(old_scale > 0.0) || !(new_scale > 0.0)) return size;
    return {rescale(size.width, old_scale, new_scale), rescale(size.height, old_scale, new_scale)};
}

}  // namespace x11
