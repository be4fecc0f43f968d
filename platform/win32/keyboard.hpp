#pragma once
// Keyboard messages as toolkit key events: the character the active layout gives the key, and
// where the key sits on a US layout, since Ctrl with "=", "-" or "0" produces no WM_CHAR.
#include <windows.h>

#include "toolkit/input.hpp"

namespace win32 {

// The key named by the character the layout types for it (unshifted); `other` for the rest.
toolkit::Key key_from_character(wchar_t character);
// The key by its virtual-key code, which names the US position for the keys the toolkit knows.
toolkit::PhysicalKey physical_key_from_vk(UINT vk);

// WM_KEYDOWN, WM_SYSKEYDOWN, WM_KEYUP or WM_SYSKEYUP as a key event. The layout's character and
// the modifier state are passed in so the translation can be checked for any layout.
toolkit::KeyEvent key_event(UINT message, WPARAM vk, LPARAM flags, wchar_t layout_character,
                            toolkit::Modifiers modifiers);

// The same, asking the system for the layout's character and the modifier keys' state.
toolkit::KeyEvent key_event_from_message(UINT message, WPARAM vk, LPARAM flags);

}  // namespace win32
