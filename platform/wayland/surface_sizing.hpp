#pragma once
// The size and scale of the window's surface, from what the compositor says of them in whatever
// order it says it: the integer scales of the outputs the surface is on, a preferred fractional
// scale (wp_fractional_scale_v1) or buffer scale (wl_surface 6), and configures. Sizes on Wayland
// are logical; the buffer is physical pixels.
//
// The window starts at a size in physical pixels, and keeps those pixels at every scale until a
// frame has been presented at a scale the compositor gave for the surface: its preferred
// fractional scale where it offers one, else its preferred buffer scale or the outputs the
// surface entered. A compositor may say that before the first configure (KWin) or only once a
// buffer is on screen (sway), so the first frame may be drawn at a guess; the guess never
// sticks. From then on, or once the compositor or the user set a size, a change of scale keeps
// the logical size and changes the pixels.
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
    // compositor says one (the largest output's); `fractional`: whether the compositor offers
    // fractional scales and a viewport can show them.
    SurfaceSizing(runner::PixelSize start, int guess, bool fractional);

    // Each returns whether the scale changed.
    // The scales of the outputs the surface is on; none: it is on no output, and the integer
    // scale stays as it was.
    bool entered_outputs(std::span<const std::int32_t> scales);
    // 0: nothing (or nonsense); the next source serves.
    bool preferred_fractional(std::uint32_t in_120ths);
    bool preferred_buffer_scale(std::int32_t scale);

    // A configure of `width` x `height` logical pixels (0: the client chooses) held within
    // `limits` (null where the compositor's size is final: maximised, full screen). A size the
    // window has shown is the compositor answering that frame, not choosing a size.
    void configured(std::int32_t width, std::int32_t height, const ToplevelLimits* limits);
    // A frame at the current size and scale is presented.
    void presented();

    const SurfaceScale& scale() const { return scale_; }
    runner::PixelSize logical() const { return logical_; }
    // The buffer: the logical size at the scale, by the shared rounding rule.
    runner::PixelSize physical() const { return physical_size(logical_, scale_); }
    // A surface-local (logical) position, as the pointer's, in the buffer's physical pixels,
    // bounded by runner::limits.
    std::optional<runner::PixelPosition> pixels_at(double x, double y) const;

  private:
    bool rescale();
    // Whether the compositor has given the surface its scale, from the best source it offers.
    bool scale_given() const;
    bool was_shown(runner::PixelSize size) const;

    runner::PixelSize start_;
    bool fractional_offered_;
    bool from_start_ = true;  // the size still follows `start_`
    std::vector<std::int32_t> outputs_;
    bool fractional_said_ = false;
    std::uint32_t preferred_120ths_ = 0;
    std::int32_t preferred_buffer_scale_ = 0;
    SurfaceScale scale_;
    runner::PixelSize logical_;
    // The logical sizes presented since the compositor last named the current one or chose
    // another: a configure may still answer any of them. The latest few; older answers have come.
    std::vector<runner::PixelSize> shown_;
};

}  // namespace wayland
