#include "x11/x11_keyboard.hpp"

#include <X11/XKBlib.h>
#include <X11/Xlib-xcb.h>
#include <xkbcommon/xkbcommon-x11.h>

#include <cstdlib>
#include <memory>

#include "freedesktop/keys.hpp"

namespace x11 {

namespace {

struct FreeReply {
    void operator()(void* reply) const { std::free(reply); }
};
template <typename T>
using Reply = std::unique_ptr<T, FreeReply>;

}  // namespace

Keyboard::Keyboard(Display* display) : display_(display) {
    int opcode = 0, error_base = 0, major = XkbMajorVersion, minor = XkbMinorVersion;
    if (!XkbQueryExtension(display_, &opcode, &xkb_event_base_, &error_base, &major, &minor)) {
        xkb_event_base_ = -1;
        return;
    }
    // Held keys then repeat as presses alone, without a release before each.
    Bool supported = False;
    XkbSetDetectableAutoRepeat(display_, True, &supported);
    detectable_repeat_ = supported == True;
    XkbSelectEvents(display_, XkbUseCoreKbd, XkbNewKeyboardNotifyMask | XkbMapNotifyMask,
                    XkbNewKeyboardNotifyMask | XkbMapNotifyMask);

    xcb_connection_t* xcb = XGetXCBConnection(display_);
    context_.reset(xkb_context_new(XKB_CONTEXT_NO_FLAGS));
    if (!context_ || !xkb_x11_setup_xkb_extension(
                         xcb, XKB_X11_MIN_MAJOR_XKB_VERSION, XKB_X11_MIN_MINOR_XKB_VERSION,
                         XKB_X11_SETUP_XKB_EXTENSION_NO_FLAGS, nullptr, nullptr, nullptr, nullptr))
        return;
    device_id_ = xkb_x11_get_core_keyboard_device_id(xcb);
}

Keyboard::~Keyboard() = default;

void Keyboard::read_keymap() {
    if (!stale_ || reads_left_ <= 0) return;
    --reads_left_;
    // The core mapping stands in only where XKB never gave a keymap. One that cannot be read
    // keeps the one we have and is asked for again at a key of a later drain.
    if (load_xkb_keymap() || (!keys_ && load_core_keymap())) stale_ = false;
}

bool Keyboard::load_xkb_keymap() {
    if (!context_ || device_id_ < 0) return false;
    xcb_connection_t* xcb = XGetXCBConnection(display_);
    if (!keys_.replace(xkb_x11_keymap_new_from_device(context_.get(), xcb, device_id_,
                                                      XKB_KEYMAP_COMPILE_NO_FLAGS)))
        return false;
    core_.reset();
    return true;
}

bool Keyboard::load_core_keymap() {
    xcb_connection_t* xcb = XGetXCBConnection(display_);
    const xcb_setup_t* setup = xcb_get_setup(xcb);
    if (setup->max_keycode < setup->min_keycode) return false;
    // Both asked at once: one round trip.
    const auto keys_cookie = xcb_get_keyboard_mapping(
        xcb, setup->min_keycode,
        static_cast<std::uint8_t>(setup->max_keycode - setup->min_keycode + 1));
    const auto modifiers_cookie = xcb_get_modifier_mapping(xcb);
    const Reply<xcb_get_keyboard_mapping_reply_t> keys(
        xcb_get_keyboard_mapping_reply(xcb, keys_cookie, nullptr));
    const Reply<xcb_get_modifier_mapping_reply_t> modifiers(
        xcb_get_modifier_mapping_reply(xcb, modifiers_cookie, nullptr));
    if (!keys || !modifiers) return false;
    // The modifier keycodes' count comes from a field of the reply, not from its length: a
    // server's claim beyond what it sent would read past the reply.
    const std::size_t modifier_bytes = std::size_t{modifiers->keycodes_per_modifier} * 8;
    if (modifier_bytes > std::size_t{modifiers->length} * 4) return false;
    const int keysym_count = xcb_get_keyboard_mapping_keysyms_length(keys.get());
    std::optional<CoreKeymap> map = CoreKeymap::from_replies(
        setup->min_keycode, keys->keysyms_per_keycode,
        {xcb_get_keyboard_mapping_keysyms(keys.get()), static_cast<std::size_t>(keysym_count)},
        modifiers->keycodes_per_modifier,
        {xcb_get_modifier_mapping_keycodes(modifiers.get()), modifier_bytes});
    if (!map) return false;
    core_ = std::move(map);
    return true;
}

bool Keyboard::handle_keymap_event(const XEvent& event) {
    const bool xkb = xkb_event_base_ >= 0 && event.type == xkb_event_base_;
    if (!xkb && event.type != MappingNotify) return false;
    if (event.xany.send_event) return true;
    if (xkb) {
        XkbEvent notice;
        static_assert(sizeof notice >= sizeof event);
        notice.core = event;
        if (notice.any.xkb_type == XkbNewKeyboardNotify || notice.any.xkb_type == XkbMapNotify)
            stale_ = true;
    } else if (event.xmapping.request == MappingKeyboard ||
               event.xmapping.request == MappingModifier) {
        stale_ = true;
    }
    return true;
}

bool Keyboard::is_repeat_release(const XKeyEvent& event) const {
    // Without detectable auto-repeat the server sends a release and a press with the same time
    // for each repeat, together.
    if (event.type != KeyRelease || detectable_repeat_) return false;
    if (XEventsQueued(display_, QueuedAfterReading) == 0) return false;
    XEvent next;
    XPeekEvent(display_, &next);
    return next.type == KeyPress && next.xkey.keycode == event.keycode &&
           next.xkey.time == event.time && next.xkey.window == event.window;
}

std::optional<toolkit::KeyEvent> Keyboard::translate(const XKeyEvent& event) {
    read_keymap();
    if ((!keys_ && !core_) || event.keycode >= down_.size()) return std::nullopt;
    if (is_repeat_release(event)) return std::nullopt;
    const bool pressed = event.type == KeyPress;
    const bool repeat = pressed && down_.test(event.keycode);
    down_.set(event.keycode, pressed);
    if (!keys_) {
        return core_->translate(static_cast<std::uint8_t>(event.keycode),
                                static_cast<std::uint16_t>(event.state), pressed, repeat);
    }
    // The event carries the modifiers and the layout group in force when the key went down, which
    // is what the translation must use (bits 13 and 14 hold the group under XKB).
    const unsigned mods = event.state & 0xffu;
    const unsigned group = (event.state >> 13) & 3u;
    xkb_state_update_mask(keys_.state(), mods, 0, 0, 0, 0, group);
    return freedesktop::translate_key(keys_.state(), event.keycode, pressed, repeat);
}

}  // namespace x11
