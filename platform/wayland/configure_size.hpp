#pragma once
// What an xdg_toplevel.configure's size means for the window. The compositor is another process:
// its sizes may be anything a 32-bit integer holds.
#include <cstdint>

#include "runner/settings.hpp"
#include "wayland/output_scale.hpp"

namespace wayland {

// The logical size to take after a configure of `width` x `height` (logical pixels): a side of 0
// means "the client chooses" and keeps the current side; a negative side says nothing and keeps it
// too; every side is held to 1 .. the largest that fits max_window_side pixels at `scale`.
runner::PixelSize size_after_configure(std::int32_t width, std::int32_t height,
                                       runner::PixelSize current, const SurfaceScale& scale);

}  // namespace wayland
