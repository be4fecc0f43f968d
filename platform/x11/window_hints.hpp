#pragma once
// What the window manager is told about a new window before it is mapped, from the runner's
// attributes: size and position hints, Motif hints for the frame and its buttons, the initial
// _NET_WM_STATE and whether mapping should give it the focus. Only what differs from an ordinary
// window is written, so a window with the default attributes carries exactly what it always did.
#include <X11/Xlib.h>

#include <optional>

#include "runner/window_layer.hpp"
#include "runner/window_placement.hpp"
#include "x11/atoms.hpp"

namespace x11 {

// Where and how large the window is created: the client size (fitted to the monitor where the
// attributes ask for it) and its position, set or centred; unset leaves placement to the window
// manager.
struct Placement {
    runner::PixelSize size;
    std::optional<runner::PixelPosition> position;
    bool centred = false;
};
Placement placement_for(const runner::WindowAttributes& attributes,
                        const runner::DesktopArea& monitor);

// The monitor a new window goes to: the CRTC holding `near` (the set position), else the first
// CRTC, else the whole screen. Asks the server.
runner::DesktopArea monitor_for(Display* display, std::optional<runner::PixelPosition> near);

// Writes every hint the attributes call for on the unmapped window.
void write_window_hints(Display* display, ::Window window, const Atoms& atoms,
                        const runner::WindowAttributes& attributes, const Placement& placement);

}  // namespace x11
