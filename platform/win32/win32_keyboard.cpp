#include "win32/win32_keyboard.hpp"

#include <iterator>

namespace win32 {

namespace {

constexpr UINT scan_code_of(LPARAM flags) {
    return (static_cast<unsigned long long>(flags) >> 16) & 0xffu;
}
constexpr bool extended_of(LPARAM flags) {
    return (static_cast<unsigned long long>(flags) & (1ull << 24)) != 0;
}

// The character `vk` types at the level the held keys select. Ctrl and Alt are taken out of the
// key state unless both are held, which is AltGr: with Ctrl alone the layout would give control
// characters. Flag 4 leaves the dead-key state alone (Windows 10 1607 on; before it, asking
// about a dead key changes what the next key types, and the program takes no text).
char32_t layout_character(UINT vk, UINT scan_code) {
    BYTE state[256] = {};
    if (!GetKeyboardState(state)) return 0;
    const bool ctrl = (state[VK_CONTROL] & 0x80) != 0;
    const bool alt = (state[VK_MENU] & 0x80) != 0;
    if (!(ctrl && alt)) {
        for (const int key : {VK_CONTROL, VK_LCONTROL, VK_RCONTROL, VK_MENU, VK_LMENU, VK_RMENU})
            state[key] = 0;
    }
    wchar_t text[4] = {};
    const int n = ToUnicodeEx(vk, scan_code, state, text, static_cast<int>(std::size(text)), 4,
                              GetKeyboardLayout(0));
    // A dead key (-1), no character (0) or several: none the toolkit could name.
    if (n == 1 && (text[0] < 0xd800 || text[0] > 0xdfff)) return text[0];
    if (n == 2 && text[0] >= 0xd800 && text[0] < 0xdc00 && text[1] >= 0xdc00 && text[1] <= 0xdfff)
        return 0x10000 + ((static_cast<char32_t>(text[0]) - 0xd800) << 10) + (text[1] - 0xdc00);
    return 0;
}

}  // namespace

toolkit::PhysicalKey physical_key(UINT scan_code, bool extended, UINT vk) {
    // Workaround(Wine): Wine gives the keys its layout tables cannot place (the French "é", "è",
    // "ç", "à" and "ù" among them) scan codes of its own from 0x60 on, which name no place, and
    // names such a key's virtual key after the digit it types; VK '0' is then the US "0" key, as
    // in every Windows layout. No keyboard sends 0x60 or above for a key with that code.
    if (scan_code >= 0x60 && !extended && vk == '0') return toolkit::PhysicalKey::digit0;
    // The extended forms of these are other keys (0xE052 is Insert beside the keypad).
    if (extended) return toolkit::PhysicalKey::other;
    switch (scan_code) {
        case 0x0d:
            return toolkit::PhysicalKey::equal;
        case 0x0c:
            return toolkit::PhysicalKey::minus;
        case 0x0b:
            return toolkit::PhysicalKey::digit0;
        case 0x52:
            return toolkit::PhysicalKey::numpad0;  // with Num Lock off too, as VK_INSERT
        case 0x4e:
            return toolkit::PhysicalKey::numpad_add;
        case 0x4a:
            return toolkit::PhysicalKey::numpad_subtract;
        default:
            return toolkit::PhysicalKey::other;
    }
}

toolkit::KeyEvent key_event(UINT message, WPARAM vk, LPARAM flags, char32_t layout_character,
                            toolkit::Modifiers modifiers) {
    toolkit::KeyEvent e;
    e.character = layout_character;
    e.physical = physical_key(scan_code_of(flags), extended_of(flags), static_cast<UINT>(vk));
    e.modifiers = modifiers;
    e.pressed = message == WM_KEYDOWN || message == WM_SYSKEYDOWN;
    // Bit 30: the key was already down, i.e. an auto-repeat.
    e.repeat = e.pressed && (static_cast<unsigned long long>(flags) & (1ull << 30)) != 0;
    return e;
}

toolkit::KeyEvent key_event_from_message(UINT message, WPARAM wparam, LPARAM flags) {
    const UINT vk = static_cast<UINT>(wparam);
    // Input made up from a virtual-key code alone carries no scan code: the layout's own for
    // that code then says where the key is.
    if (scan_code_of(flags) == 0) {
        const UINT mapped = MapVirtualKeyW(vk, MAPVK_VK_TO_VSC_EX);
        const auto bits = (static_cast<unsigned long long>(mapped & 0xffu) << 16) |
                          ((mapped & 0xff00u) != 0 ? 1ull << 24 : 0ull);
        flags =
            static_cast<LPARAM>((static_cast<unsigned long long>(flags) & ~0x1ff0000ull) | bits);
    }
    toolkit::Modifiers m;
    m.ctrl = GetKeyState(VK_CONTROL) < 0;
    m.shift = GetKeyState(VK_SHIFT) < 0;
    m.alt = GetKeyState(VK_MENU) < 0;
    return key_event(message, vk, flags, layout_character(vk, scan_code_of(flags)), m);
}

}  // namespace win32
