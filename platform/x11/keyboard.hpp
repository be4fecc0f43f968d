#pragma once
// The X server's keyboard through xkbcommon: the keymap of the active layout (reloaded whenever the
// server announces a new one, e.g. after setxkbmap) and key events translated with it.
#include <X11/Xlib.h>
#include <xkbcommon/xkbcommon.h>

#include <bitset>
#include <optional>

#include "toolkit/input.hpp"

namespace x11 {

class Keyboard {
  public:
    // Sets up XKB on the connection; without it, keys are not translated at all.
    explicit Keyboard(Display* display);
    ~Keyboard();
    Keyboard(const Keyboard&) = delete;
    Keyboard& operator=(const Keyboard&) = delete;

    // Whether `event` is an XKB event; a new keymap is loaded when it announces one.
    bool handle_xkb_event(const XEvent& event);
    // KeyPress or KeyRelease as a toolkit key event.
    std::optional<toolkit::KeyEvent> translate(const XKeyEvent& event);

  private:
    void load_keymap();

    Display* display_;
    int xkb_event_base_ = -1;
    int device_id_ = -1;
    xkb_context* context_ = nullptr;
    xkb_keymap* keymap_ = nullptr;
    xkb_state* state_ = nullptr;
    std::bitset<256> down_;  // keys held, to tell auto-repeats from presses
};

}  // namespace x11
