#pragma once
// Keyboard messages as toolkit key events: the character the active layout types on the key and
// where the key sits on a US keyboard, by its scan code, as the Linux layers report them (which
// of the two counts is the toolkit's rule). Ctrl with "=", "-" or "0" produces no WM_CHAR, so the
// character is asked of the layout for the key message itself.
#include <windows.h>

#include "toolkit/input.hpp"

namespace win32 {

// The key's US position by its scan code (set 1, as WM_KEYDOWN's lParam carries it in bits 16 to
// 23; `extended` is bit 24) and, where the scan code names no place, its virtual-key code. Scan
// codes name places on the keyboard whatever the layout, where virtual-key codes move with the
// characters (the French ")" key is VK_OEM_4).
toolkit::PhysicalKey physical_key(UINT scan_code, bool extended, UINT vk);

// WM_KEYDOWN, WM_SYSKEYDOWN, WM_KEYUP or WM_SYSKEYUP as a key event, with the character the
// layout gives the key and the modifier state passed in, so the translation can be checked for
// any layout.
toolkit::KeyEvent key_event(UINT message, WPARAM vk, LPARAM flags, char32_t layout_character,
                            toolkit::Modifiers modifiers);

// The same, asking the system for the layout's character and the modifier keys' state.
toolkit::KeyEvent key_event_from_message(UINT message, WPARAM vk, LPARAM flags);

}  // namespace win32
