/*
 * Turns the scales a compositor announces into one factor, and that factor into buffer sizes and
 * the largest logical side allowed.
 */
#include "wayland/output_scale.hpp"

#include <algorithm>
#include <cmath>

#include "runner/limits.hpp"
#include "runner/scale_rounding.hpp"

namespace wayland {

int buffer_scale(std::span<const std::int32_t> output_scales) {
    constexpr auto most = static_cast<std::int32_t>(runner::limits::max_scale_factor);
    std::int32_t scale = 1;
    for (const std::int32_t s : output_scales)
        scale = std::max(scale, std::clamp<std::int32_t>(s, 1, most));
    return scale;
}

std::optional<double> fractional_scale(std::uint32_t in_120ths) {
    // A value of 180 gives 1.5.
    if (in_120ths == 0) return std::nullopt;
    return runner::limits::scale_factor(static_cast<double>(in_120ths) / 120.0);
}

runner::PixelSize physical_size(runner::PixelSize logical, const SurfaceScale& scale) {
    return runner::pixel_size(logical, scale.factor());
}

std::uint32_t max_logical_side(const SurfaceScale& scale) {
    // The largest side whose rounded product stays within the limit.
    const double most = (static_cast<double>(runner::limits::max_window_side) + 0.5) /
                        std::max(scale.factor(), runner::limits::min_scale_factor);
    auto side = static_cast<std::uint32_t>(std::floor(most));
    // A product ending exactly in .5 rounds up past the limit, so the floor may be one too large:
    // with a limit of 100 and scale 1.5, side 67 gives 100.5, rounded to 101, and 66 is returned.
    while (side > 1 && std::round(side * scale.factor()) > runner::limits::max_window_side)
        --side;
    return std::max<std::uint32_t>(side, 1);
}

}  // namespace wayland
