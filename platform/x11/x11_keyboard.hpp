#pragma once
// The X server's keyboard: with XKB, the keymap of the active layout through xkbcommon (its
// groups and levels); where XKB is missing or refused (an untrusted client), the core protocol's
// keyboard and modifier mappings (`CoreKeymap`). Either is read again after the server announces
// a change (XKB's notices, `MappingNotify`; e.g. after setxkbmap), at the next key and at most
// once per event drain however many notices come.
#include <X11/Xlib.h>
#include <xkbcommon/xkbcommon.h>

#include <bitset>
#include <optional>

#include "freedesktop/keys.hpp"
#include "toolkit/input.hpp"
#include "x11/core_keymap.hpp"

namespace x11 {

class Keyboard {
  public:
    // Sets up XKB on the connection where the server offers it.
    explicit Keyboard(Display* display);
    ~Keyboard();
    Keyboard(const Keyboard&) = delete;
    Keyboard& operator=(const Keyboard&) = delete;

    // Whether `event` tells of a keymap change (an XKB notice or MappingNotify); the keymap is
    // then read again before the next key. Other clients' forged notices are taken and ignored.
    bool handle_keymap_event(const XEvent& event);
    // KeyPress or KeyRelease as a toolkit key event; nothing while no keymap could be read, and
    // nothing for the release that comes before each auto-repeat where the server cannot leave it
    // out (without XKB).
    std::optional<toolkit::KeyEvent> translate(const XKeyEvent& event);
    // An event drain ended: a keymap changed since may be read once more.
    void drained() { reads_left_ = 1; }

  private:
    void read_keymap();
    bool load_xkb_keymap();
    bool load_core_keymap();
    bool is_repeat_release(const XKeyEvent& event) const;

    Display* display_;
    int xkb_event_base_ = -1;  // -1: no XKB on this connection
    int device_id_ = -1;       // -1: xkbcommon cannot read the XKB keymap
    bool detectable_repeat_ = false;
    freedesktop::XkbContext context_;
    freedesktop::XkbKeymap keys_;
    std::optional<CoreKeymap> core_;  // only where there is no XKB keymap
    bool stale_ = true;               // read at the first key, off the path to the first frame
    int reads_left_ = 1;
    std::bitset<256> down_;  // keys held, to tell auto-repeats from presses
};

}  // namespace x11
