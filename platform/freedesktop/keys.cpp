/*
 * Turns xkbcommon's view of a key into a toolkit event and keeps a keymap paired with its state.
 * `translate_key` asks the state for the character and modifiers, and that state's keymap for the
 * position name, which `physical_key_from_name` maps.
 */
#include "freedesktop/keys.hpp"

#include <utility>

namespace freedesktop {

// Ownership passes at entry, so a failing return also drops the caller's reference. The new state
// is made before either member changes, which keeps the old pair intact on failure.
bool XkbKeymap::replace(xkb_keymap* keymap) {
    common::Owner<xkb_keymap*, UnrefXkbKeymap> taken(keymap);
    if (!taken) return false;
    common::Owner<xkb_state*, UnrefXkbState> state(xkb_state_new(taken.get()));
    if (!state) return false;
    state_ = std::move(state);
    keymap_ = std::move(taken);
    return true;
}

toolkit::PhysicalKey physical_key_from_name(std::string_view name) {
    if (name == "AE12") return toolkit::PhysicalKey::equal;
    if (name == "AE11") return toolkit::PhysicalKey::minus;
    if (name == "AE10") return toolkit::PhysicalKey::digit0;
    if (name == "KP0") return toolkit::PhysicalKey::numpad0;
    if (name == "KPAD") return toolkit::PhysicalKey::numpad_add;
    if (name == "KPSU") return toolkit::PhysicalKey::numpad_subtract;
    return toolkit::PhysicalKey::other;
}

toolkit::KeyEvent translate_key(xkb_state* state, xkb_keycode_t keycode, bool pressed,
                                bool repeat) {
    toolkit::KeyEvent e;
    // Keypad keys type the same characters as the main row; a key with several keysyms at its
    // level (none of ours) or a dead key gives 0.
    e.character = xkb_keysym_to_utf32(xkb_state_key_get_one_sym(state, keycode));
    const char* name = xkb_keymap_key_get_name(xkb_state_get_keymap(state), keycode);
    e.physical = name ? physical_key_from_name(name) : toolkit::PhysicalKey::other;
    // xkbcommon answers 1 for active, 0 for inactive and -1 for a modifier the keymap lacks, so `>
    // 0` counts a missing one as not held.
    const auto active = [state](const char* mod) {
        return xkb_state_mod_name_is_active(state, mod, XKB_STATE_MODS_EFFECTIVE) > 0;
    };
    e.modifiers.ctrl = active(XKB_MOD_NAME_CTRL);
    e.modifiers.shift = active(XKB_MOD_NAME_SHIFT);
    e.modifiers.alt = active(XKB_MOD_NAME_ALT);
    e.pressed = pressed;
    // A release is never marked as a repeat, whatever the caller passes.
    e.repeat = pressed && repeat;
    return e;
}

}  // namespace freedesktop
