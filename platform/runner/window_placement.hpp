#pragma once
// Where a window goes on its monitor, the same rule for every window layer: each layer finds the
// monitor's work area and the frame around the client area, and asks here.
#include "runner/settings.hpp"

namespace runner {

// A rectangle of the desktop, physical pixels.
struct DesktopArea {
    PixelPosition origin;
    PixelSize size;
};

// The client size that keeps the window (client plus `frame`, the frame's total width and height)
// within `area`: each side shrunk as needed, never below 1 pixel.
PixelSize fit_to_area(PixelSize client, PixelSize frame, const DesktopArea& area);

// The outer top-left corner that centres a window of outer size `outer` on `area`; a window larger
// than the area is centred all the same, overhanging it evenly.
PixelPosition centred_in(const DesktopArea& area, PixelSize outer);

}  // namespace runner
