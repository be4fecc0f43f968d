#pragma once
// The scale a Wayland surface is drawn at, from what the compositor says: the integer scale of each
// output the surface is on (wl_output.scale), or a fractional one (wp_fractional_scale_v1, in
// 120ths) shown through a viewport. Sizes on Wayland are logical; buffers are physical pixels.
#include <cstdint>
#include <optional>
#include <span>

#include "runner/settings.hpp"

namespace wayland {

// The integer buffer scale for a surface on outputs of these scales: the largest, each held to
// the scale-factor range (1 .. 8 for an integer); 1 when the surface is on no output yet.
int buffer_scale(std::span<const std::int32_t> output_scales);

// The scale factor that a preferred fractional scale of `in_120ths` / 120 gives; unset for 0,
// which says nothing. Held to runner::limits' range.
std::optional<double> fractional_scale(std::uint32_t in_120ths);

// The surface's scale: the fractional one where the compositor sent one and a viewport can show
// it, else the integer buffer scale.
struct SurfaceScale {
    int buffer_scale = 1;
    std::optional<double> fractional;  // set only where a viewport shows it

    double factor() const { return fractional ? *fractional : buffer_scale; }
    friend bool operator==(const SurfaceScale&, const SurfaceScale&) = default;
};

// The buffer for a logical size: each side times the scale, by the shared rounding rule
// (runner/scale_rounding.hpp: halves away from zero, as the fractional-scale protocol asks;
// exact for integer scales), within 1 .. max_window_side.
runner::PixelSize physical_size(runner::PixelSize logical, const SurfaceScale& scale);

// The largest logical side whose buffer still fits within max_window_side at this scale.
std::uint32_t max_logical_side(const SurfaceScale& scale);

}  // namespace wayland
