#pragma once
// The size and scale of the window's surface, from what the compositor says of them in whatever
// order it says it: the integer scales of the outputs the surface is on, a preferred fractional
// scale (wp_fractional_scale_v1) or buffer scale (wl_surface 6), and configures. Sizes on Wayland
// are logical; the buffer is physical pixels.
//
// The window starts at a size in physical pixels. Until its first frame is presented, that size
// holds whatever scale the compositor names: a scale said before the first buffer (KWin sends the
// fractional one before its first configure) makes the first buffer that size, shown at the
// nearest whole logical size. Once a frame is presented, or once the compositor named a size, a
// change of scale keeps the logical size and changes the pixels.
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "runner/settings.hpp"
#include "wayland/output_scale.hpp"
#include "wayland/toplevel_limits.hpp"

namespace wayland {

class SurfaceSizing {
  public:
    // `start`: the first size in physical pixels; `guess`: the integer scale assumed until the
    // compositor says one (the largest output's); `viewport`: whether a fractional scale can be
    // shown (wp_viewporter is there).
    SurfaceSizing(runner::PixelSize start, int guess, bool viewport);

    // Each returns whether the scale changed.
    // The scales of the outputs the surface is on; none: it is on no output, and the integer
    // scale stays as it was.
    bool entered_outputs(std::span<const std::int32_t> scales);
    // 0: none sent (or nonsense), the integer scale serves.
    bool preferred_fractional(std::uint32_t in_120ths);
    bool preferred_buffer_scale(std::int32_t scale);

    // A configure of `width` x `height` logical pixels (0: the client chooses) held within
    // `limits` (null where the compositor's size is final: maximised, full screen).
    void configured(std::int32_t width, std::int32_t height, const ToplevelLimits* limits);
    // The first frame is presented: the size it had is the window's.
    void presented() { from_start_ = false; }

    const SurfaceScale& scale() const { return scale_; }
    runner::PixelSize logical() const { return logical_; }
    // The buffer: the logical size at the scale, by the shared rounding rule.
    runner::PixelSize physical() const { return physical_size(logical_, scale_); }
    // A surface-local (logical) position, as the pointer's, in the buffer's physical pixels,
    // bounded by runner::limits.
    std::optional<runner::PixelPosition> pixels_at(double x, double y) const;

  private:
    bool rescale();

    runner::PixelSize start_;
    bool viewport_;
    bool from_start_ = true;  // the size still follows `start_`
    std::vector<std::int32_t> outputs_;
    std::uint32_t preferred_120ths_ = 0;
    std::int32_t preferred_buffer_scale_ = 0;
    SurfaceScale scale_;
    runner::PixelSize logical_;
};

}  // namespace wayland
