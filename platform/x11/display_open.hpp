#pragma once
// Opening the display connection within a time limit.
#include <X11/Xlib.h>

#include <chrono>

#include "x11/atoms.hpp"

namespace x11 {

struct OpenedDisplay {
    enum class Outcome { opened, refused, unnamed_atoms, silent };
    Outcome outcome = Outcome::refused;
    Display* display = nullptr;  // when opened or unnamed_atoms: the caller's to keep
    Atoms atoms;                 // when opened
};

// Opens the display $DISPLAY names and interns the layer's atoms, its first round trip. A server
// that takes the connection and never answers (one that is stopped, a forwarded display whose far
// end hangs) would hold Xlib's reads forever, so this runs on a thread of its own and is given up
// after `patience`: only then is that thread left behind, blocked until the process ends.
OpenedDisplay open_display_within(std::chrono::milliseconds patience);

}  // namespace x11
