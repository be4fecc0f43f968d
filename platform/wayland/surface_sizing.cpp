#include "wayland/surface_sizing.hpp"

#include <algorithm>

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

// Sizes presented that a configure may still answer: a compositor answers in order, so only the
// latest few matter, and a flood of sizes keeps no more.
constexpr std::size_t shown_kept = 8;

}  // namespace

SurfaceSizing::SurfaceSizing(runner::PixelSize start, int guess, bool fractional)
    : start_(start), fractional_offered_(fractional) {
    const std::int32_t guessed[] = {guess};
    scale_.buffer_scale = buffer_scale(guessed);
    logical_ = logical_of(start_, scale_);
}

bool SurfaceSizing::entered_outputs(std::span<const std::int32_t> scales) {
    outputs_.assign(scales.begin(), scales.end());
    return rescale();
}

bool SurfaceSizing::preferred_fractional(std::uint32_t in_120ths) {
    fractional_said_ = true;
    preferred_120ths_ = in_120ths;
    return rescale();
}

bool SurfaceSizing::preferred_buffer_scale(std::int32_t scale) {
    preferred_buffer_scale_ = scale;
    return rescale();
}

bool SurfaceSizing::scale_given() const {
    // Where fractional scales are offered, the compositor's preferred one is the surface's; the
    // outputs' integer scales are rounded up from it and would be a wrong start. A preferred
    // scale of 0 says nothing, and then the next source serves.
    if (fractional_offered_ && (!fractional_said_ || preferred_120ths_ != 0))
        return fractional_said_;
    // A compositor need not send a preferred buffer scale of 1 (the protocol's default), so an
    // output entered counts as well.
    return preferred_buffer_scale_ > 0 || !outputs_.empty();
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
    if (fractional_offered_) scale.fractional = fractional_scale(preferred_120ths_);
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

void SurfaceSizing::presented() {
    // The first frame at the compositor's own scale fixes the window's size: from here on it is
    // what the user sees, and a new scale keeps it.
    if (scale_given()) from_start_ = false;
    if (!shown_.empty() && shown_.back() == logical_) return;
    if (shown_.size() == shown_kept) shown_.erase(shown_.begin());
    shown_.push_back(logical_);
}

bool SurfaceSizing::was_shown(runner::PixelSize size) const {
    return std::find(shown_.begin(), shown_.end(), size) != shown_.end();
}

void SurfaceSizing::configured(std::int32_t width, std::int32_t height,
                               const ToplevelLimits* limits) {
    if (width > 0 || height > 0) {
        const runner::PixelSize named = size_after_configure(width, height, logical_, scale_);
        if (!limits) {
            // Maximised or full screen: the compositor's size is final, whatever the scale does.
            from_start_ = false;
            logical_ = named;
            shown_.clear();
        } else if (named == logical_) {
            // The compositor has caught up with the size the window has: its answers to the
            // sizes before have all come.
            shown_.clear();
        } else if (!was_shown(named)) {
            // A size of the compositor's or the user's choosing: the window's from now on.
            from_start_ = false;
            logical_ = named;
            shown_.clear();
        }
        // Otherwise an answer to a frame the window has since replaced (sway names the size of
        // each buffer it is given): taking it would undo the newer size.
    }
    if (limits) logical_ = within_limits(logical_, *limits);
}

std::optional<runner::PixelPosition> SurfaceSizing::pixels_at(double x, double y) const {
    const double factor = scale_.factor();
    return runner::limits::pointer_position(x * factor, y * factor);
}

}  // namespace wayland
