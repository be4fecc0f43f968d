#pragma once
// The refresh rate of the display a window is on: RandR's mode of the CRTC that shows the
// window's centre. Reading the CRTCs asks the server; the rules are in crtc_rate_rules.hpp.
#include <X11/Xlib.h>

#include <vector>

#include "x11/crtc_rate_rules.hpp"

namespace x11 {

// The active CRTCs of the screen of `root`, through RandR 1.2 or later; none without it. At most
// limits::max_list_entries are read.
std::vector<CrtcRate> read_crtc_rates(Display* display, ::Window root);

// Asks for RandR's notices of changed screens and CRTCs on `root`. Returns the extension's event
// base, or -1 without RandR 1.2.
int select_crtc_changes(Display* display, ::Window root);
// Whether `event` is such a notice (and updates Xlib's view of the screen if so).
bool crtc_change(int event_base, XEvent& event);

}  // namespace x11
