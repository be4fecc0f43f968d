/*
 * Turns the server's core keyboard and modifier mappings into a lookup table, and key events into
 * toolkit events. Building the map reduces each keycode's list to two groups of two keysyms and
 * finds which modifier bits act as group switch, Num Lock and Alt, and what Lock means.
 * Translation then needs only a keycode and the event's state.
 */
#include "x11/core_keymap.hpp"

#include <xkbcommon/xkbcommon.h>

namespace x11 {

namespace {

// The core modifier bits of a key event's state.
constexpr std::uint16_t shift_mask = 1u << 0, lock_mask = 1u << 1, control_mask = 1u << 2,
                        mod1_mask = 1u << 3;
constexpr int modifier_count = 8;
constexpr unsigned first_legal_keycode = 8;

bool is_keypad(std::uint32_t keysym) {
    return (keysym >= 0xff80u && keysym <= 0xffbdu) ||
           (keysym >= 0x11000000u && keysym <= 0x1100ffffu);
}

// Digits, punctuation and NoSymbol map to themselves both ways, so they count as having no case.
bool has_case(std::uint32_t keysym) {
    return xkb_keysym_to_lower(keysym) != xkb_keysym_to_upper(keysym);
}

// A keycode's list as the protocol reads it: one keysym K is "K NoSymbol K NoSymbol", two are
// "K1 K2 K1 K2" (trailing NoSymbols aside); in each group a missing second keysym is the first,
// or its upper case where the first is a letter.
std::array<std::uint32_t, 4> groups_of(std::span<const std::uint32_t> list) {
    // Trailing NoSymbols are padding up to the server's common list width, and would otherwise
    // hide that a list has one or two entries.
    std::size_t length = list.size();
    while (length > 0 && list[length - 1] == XKB_KEY_NoSymbol)
        --length;
    std::array<std::uint32_t, 4> g{};
    for (std::size_t i = 0; i < 4 && i < length; ++i)
        g[i] = list[i];
    // A lone `a` becomes a, NoSymbol, a, NoSymbol here, and the loop below makes it a, A, a, A. A
    // pair such as `1 !` becomes 1, !, 1, !.
    if (length == 1) g[2] = g[0];
    if (length == 2) g[2] = g[0], g[3] = g[1];
    for (std::size_t group = 0; group < 4; group += 2) {
        if (g[group + 1] != XKB_KEY_NoSymbol) continue;
        if (has_case(g[group])) {
            const std::uint32_t k = g[group];
            // The first keysym is lowered too, so a key listed only as `A` still gives `a` without
            // Shift.
            g[group] = xkb_keysym_to_lower(k);
            g[group + 1] = xkb_keysym_to_upper(k);
        } else {
            g[group + 1] = g[group];
        }
    }
    return g;
}

// Goes by keycode alone, so these keys keep their identity whatever the layout or modifiers.
toolkit::PhysicalKey physical_key_from_keycode(std::uint8_t keycode) {
    switch (keycode) {
        case 21:
            return toolkit::PhysicalKey::equal;
        case 20:
            return toolkit::PhysicalKey::minus;
        case 19:
            return toolkit::PhysicalKey::digit0;
        case 90:
            return toolkit::PhysicalKey::numpad0;
        case 86:
            return toolkit::PhysicalKey::numpad_add;
        case 82:
            return toolkit::PhysicalKey::numpad_subtract;
        default:
            return toolkit::PhysicalKey::other;
    }
}

}  // namespace

std::optional<CoreKeymap> CoreKeymap::from_replies(
    std::uint8_t first_keycode, std::uint8_t keysyms_per_keycode,
    std::span<const std::uint32_t> keysyms, std::uint8_t keycodes_per_modifier,
    std::span<const std::uint8_t> modifier_keycodes) {
    // The zero test must come before the remainder, which would otherwise divide by zero.
    if (first_keycode < first_legal_keycode || keysyms_per_keycode == 0 ||
        keysyms.size() % keysyms_per_keycode != 0 ||
        modifier_keycodes.size() != std::size_t{keycodes_per_modifier} * modifier_count)
        return std::nullopt;
    const std::size_t keycodes = keysyms.size() / keysyms_per_keycode;
    // Keeps each index below 256: 248 keycodes starting at 8 just fit, 249 do not.
    if (first_keycode + keycodes > 256) return std::nullopt;

    CoreKeymap map;
    // The keysyms a modifier's keys carry, as listed (Mode_switch sits anywhere in a list).
    std::array<std::array<std::uint32_t, 4>, 256> raw{};
    for (std::size_t i = 0; i < keycodes; ++i) {
        const auto list = keysyms.subspan(i * keysyms_per_keycode, keysyms_per_keycode);
        map.groups_[first_keycode + i] = groups_of(list);
        for (std::size_t j = 0; j < 4 && j < list.size(); ++j)
            raw[first_keycode + i][j] = list[j];
    }
    bool caps = false, shift_lock = false;
    for (int modifier = 0; modifier < modifier_count; ++modifier) {
        const auto bit = static_cast<std::uint16_t>(1u << modifier);
        for (const std::uint8_t keycode :
             modifier_keycodes.subspan(static_cast<std::size_t>(modifier) * keycodes_per_modifier,
                                       keycodes_per_modifier)) {
            // Unused places in the modifier map hold keycode 0. It lies below the first legal
            // keycode, so its row is all NoSymbol and matches nothing.
            for (const std::uint32_t keysym : raw[keycode]) {
                if (modifier == 1) {
                    caps = caps || keysym == XKB_KEY_Caps_Lock;
                    shift_lock = shift_lock || keysym == XKB_KEY_Shift_Lock;
                } else if (bit >= mod1_mask) {
                    // Mod1 to Mod5 have no fixed meaning, so it is read from the keys attached to
                    // them. Bits accumulate, as one role may sit on several modifiers.
                    if (keysym == XKB_KEY_Mode_switch) map.group_modifiers_ |= bit;
                    if (keysym == XKB_KEY_Num_Lock) map.num_lock_modifiers_ |= bit;
                    if (keysym == XKB_KEY_Alt_L || keysym == XKB_KEY_Alt_R)
                        map.alt_modifiers_ |= bit;
                }
            }
        }
    }
    // Caps Lock wins when keys of both kinds are attached to the Lock modifier.
    map.lock_ = caps ? Lock::caps : shift_lock ? Lock::shift : Lock::ignored;
    if (map.alt_modifiers_ == 0) map.alt_modifiers_ = mod1_mask;  // the usual place
    return map;
}

// Picks the group first, then the keysym within it by Shift, Lock and Num Lock.
std::uint32_t CoreKeymap::keysym(std::uint8_t keycode, std::uint16_t state) const {
    const std::size_t group = (state & group_modifiers_) != 0 ? 2 : 0;
    const std::uint32_t first = groups_[keycode][group], second = groups_[keycode][group + 1];
    const bool shift = (state & shift_mask) != 0;
    const bool locked = (state & lock_mask) != 0;
    // This goes before the ordinary rules because Num Lock reverses Shift on the keypad: a key
    // listed as KP_End, KP_1 gives KP_1 alone and KP_End with Shift. Caps Lock has no effect here.
    if ((state & num_lock_modifiers_) != 0 && is_keypad(second)) {
        return shift || (locked && lock_ == Lock::shift) ? first : second;
    }
    if (!shift && (!locked || lock_ == Lock::ignored)) return first;
    // Caps Lock changes letters only: `a` becomes `A`, while `1` stays `1`. Under Shift Lock the
    // same key falls through to the second keysym, `!`.
    if (locked && lock_ == Lock::caps) return xkb_keysym_to_upper(shift ? second : first);
    return second;
}

toolkit::KeyEvent CoreKeymap::translate(std::uint8_t keycode, std::uint16_t state, bool pressed,
                                        bool repeat) const {
    toolkit::KeyEvent e;
    // Control plays no part in the lookup, so Ctrl+C carries the character `c` with the ctrl flag
    // set. A keysym without a Unicode character, such as an arrow key, gives 0.
    e.character = xkb_keysym_to_utf32(keysym(keycode, state));
    e.physical = physical_key_from_keycode(keycode);
    e.modifiers.ctrl = (state & control_mask) != 0;
    e.modifiers.shift = (state & shift_mask) != 0;
    e.modifiers.alt = (state & alt_modifiers_) != 0;
    e.pressed = pressed;
    // A release is never reported as a repeat, whatever the caller passes.
    e.repeat = pressed && repeat;
    return e;
}

}  // namespace x11
