/*
 * Turns Win32 key messages into toolkit key events. Each event names its key twice, by the
 * character the layout gives and by virtual-key code, so shortcuts can match either.
 * key_event_from_message gathers the system state and passes it to key_event, which works from its
 * arguments alone.
 */
#include "win32/keyboard.hpp"

namespace win32 {

toolkit::Key key_from_character(wchar_t character) {
    switch (character) {
        case L'+':
            return toolkit::Key::plus;
        case L'=':
            return toolkit::Key::equals;
        case L'-':
            return toolkit::Key::minus;
        case L'0':
            return toolkit::Key::digit0;
        default:
            return toolkit::Key::other;
    }
}

// With Num Lock off, the numeric keypad's 0 arrives as VK_INSERT and so becomes `other`.
toolkit::PhysicalKey physical_key_from_vk(UINT vk) {
    switch (vk) {
        case VK_OEM_PLUS:
            return toolkit::PhysicalKey::equal;  // "=" on a US layout, "+" shifted
        case VK_OEM_MINUS:
            return toolkit::PhysicalKey::minus;
        case '0':
            return toolkit::PhysicalKey::digit0;
        case VK_NUMPAD0:
            return toolkit::PhysicalKey::numpad0;
        case VK_ADD:
            return toolkit::PhysicalKey::numpad_add;
        case VK_SUBTRACT:
            return toolkit::PhysicalKey::numpad_subtract;
        default:
            return toolkit::PhysicalKey::other;
    }
}

toolkit::KeyEvent key_event(UINT message, WPARAM vk, LPARAM flags, wchar_t layout_character,
                            toolkit::Modifiers modifiers) {
    toolkit::KeyEvent e;
    const UINT code = static_cast<UINT>(vk);
    e.key = key_from_character(layout_character);
    e.physical = physical_key_from_vk(code);
    e.modifiers = modifiers;
    // Key messages sent while Alt is held use the WM_SYS variants. Key-up messages also have bit
    // 30 set, so the repeat test below depends on `pressed`.
    e.pressed = message == WM_KEYDOWN || message == WM_SYSKEYDOWN;
    // Bit 30: the key was already down, i.e. an auto-repeat.
    e.repeat = e.pressed && (static_cast<unsigned long long>(flags) & (1ull << 30)) != 0;
    return e;
}

toolkit::KeyEvent key_event_from_message(UINT message, WPARAM vk, LPARAM flags) {
    // MAPVK_VK_TO_CHAR gives the unshifted character; dead keys carry the top bit and name
    // nothing the toolkit knows.
    const UINT mapped = MapVirtualKeyW(static_cast<UINT>(vk), MAPVK_VK_TO_CHAR);
    // A key without a character maps to 0, which also ends up as `other`.
    const wchar_t character = (mapped & 0x80000000u) ? L'\0' : static_cast<wchar_t>(mapped);
    toolkit::Modifiers m;
    // A negative result means the key is down. GetKeyState reflects the message being handled, so
    // call this during its handling.
    m.ctrl = GetKeyState(VK_CONTROL) < 0;
    m.shift = GetKeyState(VK_SHIFT) < 0;
    m.alt = GetKeyState(VK_MENU) < 0;
    return key_event(message, vk, flags, character, m);
}

}  // namespace win32
