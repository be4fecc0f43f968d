#pragma once
// The X atoms this layer uses, interned together in one round trip.
#include <X11/Xlib.h>

namespace x11 {

struct Atoms {
    Atom wm_protocols = None;
    Atom wm_delete_window = None;
    Atom wm_state = None;
    Atom net_wm_name = None;
    Atom utf8_string = None;
    Atom net_wm_icon = None;
    Atom net_wm_pid = None;
    Atom net_wm_state = None;
    Atom net_wm_state_maximized_vert = None;
    Atom net_wm_state_maximized_horz = None;
    Atom net_wm_state_fullscreen = None;
    Atom net_wm_state_hidden = None;
    Atom net_wm_state_above = None;
    Atom net_wm_state_below = None;
    Atom net_wm_state_skip_taskbar = None;
    Atom net_wm_user_time = None;
    Atom motif_wm_hints = None;
    Atom gtk_theme_variant = None;
    Atom resource_manager = None;
    Atom at_spi_bus = None;

    // False when the server refused to intern them.
    bool intern(Display* display);
};

}  // namespace x11
