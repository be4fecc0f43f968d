#include "x11/keyboard.hpp"

#include <X11/XKBlib.h>
#include <X11/Xlib-xcb.h>
#include <xkbcommon/xkbcommon-x11.h>

#include "freedesktop/keys.hpp"

namespace x11 {

Keyboard::Keyboard(Display* display) : display_(display) {
    int opcode = 0, error_base = 0, major = XkbMajorVersion, minor = XkbMinorVersion;
    if (!XkbQueryExtension(display_, &opcode, &xkb_event_base_, &error_base, &major, &minor)) {
        xkb_event_base_ = -1;
        return;
    }
    // Held keys then repeat as presses alone, without a release before each.
    Bool supported = False;
    XkbSetDetectableAutoRepeat(display_, True, &supported);
    XkbSelectEvents(display_, XkbUseCoreKbd, XkbNewKeyboardNotifyMask | XkbMapNotifyMask,
                    XkbNewKeyboardNotifyMask | XkbMapNotifyMask);

    xcb_connection_t* xcb = XGetXCBConnection(display_);
    context_ = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
    if (!context_ || !xkb_x11_setup_xkb_extension(
                         xcb, XKB_X11_MIN_MAJOR_XKB_VERSION, XKB_X11_MIN_MINOR_XKB_VERSION,
                         XKB_X11_SETUP_XKB_EXTENSION_NO_FLAGS, nullptr, nullptr, nullptr, nullptr))
        return;
    device_id_ = xkb_x11_get_core_keyboard_device_id(xcb);
    // The keymap itself is loaded at the first key, off the path to the first frame.
}

Keyboard::~Keyboard() {
    if (state_) xkb_state_unref(state_);
    if (keymap_) xkb_keymap_unref(keymap_);
    if (context_) xkb_context_unref(context_);
}

void Keyboard::load_keymap() {
    if (!context_ || device_id_ < 0) return;
    xcb_connection_t* xcb = XGetXCBConnection(display_);
    xkb_keymap* keymap =
        xkb_x11_keymap_new_from_device(context_, xcb, device_id_, XKB_KEYMAP_COMPILE_NO_FLAGS);
    if (!keymap) return;  // keep the one we have
    xkb_state* state = xkb_state_new(keymap);
    if (!state) {
        xkb_keymap_unref(keymap);
        return;
    }
    if (state_) xkb_state_unref(state_);
    if (keymap_) xkb_keymap_unref(keymap_);
    keymap_ = keymap;
    state_ = state;
}

bool Keyboard::handle_xkb_event(const XEvent& event) {
    if (xkb_event_base_ < 0 || event.type != xkb_event_base_) return false;
    XkbEvent xkb;
    static_assert(sizeof xkb >= sizeof event);
    xkb.core = event;
    // setxkbmap sends a few of these; reloading is cheap, so each one reloads (once a first key
    // has made a keymap necessary at all).
    if ((xkb.any.xkb_type == XkbNewKeyboardNotify || xkb.any.xkb_type == XkbMapNotify) && keymap_)
        load_keymap();
    return true;
}

std::optional<toolkit::KeyEvent> Keyboard::translate(const XKeyEvent& event) {
    if (!keymap_) load_keymap();
    if (!state_ || event.keycode >= down_.size()) return std::nullopt;
    const bool pressed = event.type == KeyPress;
    const bool repeat = pressed && down_.test(event.keycode);
    down_.set(event.keycode, pressed);
    // The event carries the modifiers and the layout group in force when the key went down, which
    // is what the translation must use (bits 13 and 14 hold the group under XKB).
    const unsigned mods = event.state & 0xffu;
    const unsigned group = (event.state >> 13) & 3u;
    xkb_state_update_mask(state_, mods, 0, 0, 0, 0, group);
    return freedesktop::translate_key(state_, event.keycode, pressed, repeat);
}

}  // namespace x11
