#include "wayland/surface_sizing.hpp"

#include "runner/limits.hpp"
#include "runner/scale_rounding.hpp"
#include "wayland/configure_size.hpp"

namespace wayland {

namespace {

// The logical size of `pixels` at `scale`, each side within what a buffer at that scale holds.
runner::PixelSize logical_of(runner::PixelSize pixels, const SurfaceScale& scale) {
    const runner::PixelSize logical = runner::logical_size(pixels, scale.factor());
    return size_after_configure(static_cast<std::int32_t>(logical.width),
                                static_cast<std::int32_t>(logical.height), logical, scale);
}

}  // namespace

SurfaceSizing::SurfaceSizing(runner::PixelSize start, int guess, bool viewport)
    : start_(start), viewport_(viewport) {
    const std::int32_t guessed[] = {guess};
    scale_.buffer_scale = buffer_scale(guessed);
    logical_ = logical_of(start_, scale_);
}

bool SurfaceSizing::entered_outputs(std::span<const std::int32_t> scales) {
    outputs_.assign(scales.begin(), scales.end());
    return rescale();
}

bool SurfaceSizing::preferred_fractional(std::uint32_t in_120ths) {
    preferred_120ths_ = in_120ths;
    return rescale();
}

bool SurfaceSizing::preferred_buffer_scale(std::int32_t scale) {
    preferred_buffer_scale_ = scale;
    return rescale();
}

bool SurfaceSizing::rescale() {
    SurfaceScale scale;
    // The compositor's own preference where it names one; else the outputs the surface is on;
    // else, on none yet, the scale it had (at first the guess).
    if (preferred_buffer_scale_ > 0) {
        const std::int32_t preferred[] = {preferred_buffer_scale_};
        scale.buffer_scale = buffer_scale(preferred);
    } else {
        scale.buffer_scale = outputs_.empty() ? scale_.buffer_scale : buffer_scale(outputs_);
    }
    if (viewport_) scale.fractional = fractional_scale(preferred_120ths_);
    if (scale == scale_) return false;
    scale_ = scale;
    if (from_start_) {
        logical_ = logical_of(start_, scale_);
    } else {
        // The logical size stays, within what a buffer at the new scale holds.
        logical_ =
            size_after_configure(static_cast<std::int32_t>(logical_.width),
                                 static_cast<std::int32_t>(logical_.height), logical_, scale_);
    }
    return true;
}

void SurfaceSizing::configured(std::int32_t width, std::int32_t height,
                               const ToplevelLimits* limits) {
    // A size the compositor names is the window's from now on, whatever the scale does.
    if (width > 0 || height > 0) from_start_ = false;
    logical_ = size_after_configure(width, height, logical_, scale_);
    if (limits) logical_ = within_limits(logical_, *limits);
}

std::optional<runner::PixelPosition> SurfaceSizing::pixels_at(double x, double y) const {
    const double factor = scale_.factor();
    return runner::limits::pointer_position(x * factor, y * factor);
}

}  // namespace wayland
