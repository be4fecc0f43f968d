/*
 * Divides the settings' pixel limits by the surface's scale factor, and clamps logical sizes to
 * the result. Limits are valid only for the scale they were computed at, so a change of scale
 * calls for new ones. A 0 passes through both functions as "no limit": the conversion leaves it
 * where no limit is set, and the clamp skips it.
 */
#include "wayland/toplevel_limits.hpp"

#include <algorithm>
#include <cmath>

namespace wayland {

ToplevelLimits toplevel_limits(const runner::WindowAttributes& attributes,
                               runner::PixelSize logical, const SurfaceScale& scale) {
    if (!attributes.resizable) return {logical, logical};
    const double factor = scale.factor();
    const std::uint32_t most = max_logical_side(scale);
    // The small tolerance keeps exact quotients (300 / 1.5) from rounding past themselves.
    const auto up = [&](std::uint32_t pixels) {
        // Returned before the clamp below, which would make it a minimum of 1.
        if (pixels == 0) return std::uint32_t{0};
        const double sides = std::ceil(pixels / factor - 1e-9);
        return static_cast<std::uint32_t>(std::clamp(sides, 1.0, double(most)));
    };
    const auto down = [&](std::uint32_t pixels, std::uint32_t floor_side) {
        const double sides = std::floor(pixels / factor + 1e-9);
        return std::max(static_cast<std::uint32_t>(std::clamp(sides, 1.0, double(most))),
                        floor_side);
    };
    // The minimum comes first, since its rounded sides are the floor for the maximum.
    ToplevelLimits limits;
    if (attributes.min_inner_size)
        limits.min = {up(attributes.min_inner_size->width), up(attributes.min_inner_size->height)};
    if (attributes.max_inner_size) {
        limits.max = {down(attributes.max_inner_size->width, limits.min.width),
                      down(attributes.max_inner_size->height, limits.min.height)};
    }
    return limits;
}

runner::PixelSize within_limits(runner::PixelSize size, const ToplevelLimits& limits) {
    const auto side = [](std::uint32_t v, std::uint32_t low, std::uint32_t high) {
        if (low) v = std::max(v, low);
        if (high) v = std::min(v, high);
        return v;
    };
    return {side(size.width, limits.min.width, limits.max.width),
            side(size.height, limits.min.height, limits.max.height)};
}

}  // namespace wayland
