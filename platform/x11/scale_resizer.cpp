#include "x11/scale_resizer.hpp"

#include "runner/scale_rounding.hpp"

namespace x11 {

void ScaleResizer::configured(runner::PixelSize size, runner::Clock::time_point now) {
    if (in_flight(now)) {
        // Our own resize arriving ends the wait; anything else meanwhile is older news or a
        // step on the way, and says nothing about the size at the new scale.
        if (size == *asked_) asked_.reset();
        return;
    }
    asked_.reset();
    // Minimised windows report no size worth keeping.
    if (size.width == 0 || size.height == 0) return;
    base_size_ = size;
    base_scale_ = scale_;
}

std::optional<runner::PixelSize> ScaleResizer::scale_changed(runner::PixelSize current,
                                                             double new_scale, bool keep_pixels,
                                                             runner::Clock::time_point now) {
    const double old_scale = scale_;
    // While a resize is on its way the window still shows the scale before it.
    if (!in_flight(now)) shown_scale_ = old_scale;
    scale_ = new_scale;
    if (!in_flight(now) && asked_) {
        // The window manager settled on another size: that is the size now.
        asked_.reset();
        if (current.width > 0 && current.height > 0) {
            base_size_ = current;
            base_scale_ = old_scale;
        }
    }
    if (keep_pixels) {
        base_size_ = asked_.value_or(current.width > 0 ? current : base_size_);
        base_scale_ = new_scale;
        shown_scale_ = new_scale;  // no resize to wait for
        return std::nullopt;
    }
    const runner::PixelSize target =
        runner::size_after_scale_change(base_size_, base_scale_, new_scale, false);
    const runner::PixelSize now_or_soon = asked_.value_or(current);
    if (target == now_or_soon) return std::nullopt;
    asked_ = target;
    asked_at_ = now;
    return target;
}

}  // namespace x11
