#pragma once
// The size limits an xdg_toplevel (or libdecor's frame) is given: the settings' limits are
// physical pixels, Wayland's are logical, so they follow the surface's scale.
#include <cstdint>

#include "runner/window_layer.hpp"
#include "wayland/output_scale.hpp"

namespace wayland {

// Logical sides; 0 is the protocol's "no limit".
struct ToplevelLimits {
    runner::PixelSize min{0, 0};
    runner::PixelSize max{0, 0};
    friend bool operator==(const ToplevelLimits&, const ToplevelLimits&) = default;
};

// A fixed size (resizable off) holds the window at `logical`; otherwise the minimum rounds up and
// the maximum down, so that the pixels the window takes stay within the settings' limits, and the
// maximum never falls below the minimum or 1.
ToplevelLimits toplevel_limits(const runner::WindowAttributes& attributes,
                               runner::PixelSize logical, const SurfaceScale& scale);

// A configured logical size held within the limits: compositors need not enforce them (sway's
// floating resizes do not), and a window that took any size would break the settings' promise.
runner::PixelSize within_limits(runner::PixelSize size, const ToplevelLimits& limits);

}  // namespace wayland
