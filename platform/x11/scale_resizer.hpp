#pragma once
// The window's scale, and its size across scale changes: the one place the X11 layer keeps the
// scale. A change of Xft.dpi resizes the window so that it keeps its size in device-independent
// units; the new size is computed from the size the window had at a known scale, never from a
// ConfigureNotify that predates resizes still on their way through the server and the window
// manager, and never from a size that the window system's limits clipped (so scale a -> b -> a
// gives back the original size). A new scale that asks for a resize is in force once that resize
// has come (or the window manager has decided otherwise), so no frame shows the new scale at the
// old size.
#include <chrono>
#include <optional>

#include "runner/window_layer.hpp"

namespace x11 {

class ScaleResizer {
  public:
    // How long a resize asked for counts as on its way; a window manager that gives another
    // size, or none, has decided by then.
    static constexpr std::chrono::milliseconds in_flight_limit{1000};

    ScaleResizer(runner::PixelSize size, double scale)
        : base_size_(size), base_scale_(scale), scale_(scale), shown_scale_(scale) {}

    // The scale the window's frames are drawn at.
    double scale(runner::Clock::time_point now) const {
        return in_flight(now) ? shown_scale_ : scale_;
    }
    // Whether `scale` is other than the newest one.
    bool changes(double scale) const { return scale != scale_; }
    // A size the window system reports (real ConfigureNotify events only).
    void configured(runner::PixelSize size, runner::Clock::time_point now);
    // The scale is now `new_scale`; returns the size to ask for, if any. `current` is the size the
    // window has now, `keep_pixels` whether it is maximised or full screen.
    std::optional<runner::PixelSize> scale_changed(runner::PixelSize current, double new_scale,
                                                   bool keep_pixels, runner::Clock::time_point now);

  private:
    bool in_flight(runner::Clock::time_point now) const {
        return asked_ && now < asked_at_ + in_flight_limit;
    }

    // The window's size at a scale, as it was last known for sure: the reference every new size is
    // computed from, which may be older than the scale in force.
    runner::PixelSize base_size_;
    double base_scale_;
    // The newest scale, and the one frames keep while a resize it asked for is on its way.
    double scale_;
    double shown_scale_;
    // The resize on its way, if any.
    std::optional<runner::PixelSize> asked_;
    runner::Clock::time_point asked_at_{};
};

}  // namespace x11
