#pragma once
// Key events for the toolkit from xkbcommon: the character that the active layout gives the key
// in the event's modifier state, and where the key sits on a US keyboard (which of the two
// counts is the toolkit's rule, toolkit::effective_key).
#include <xkbcommon/xkbcommon.h>

#include <string_view>

#include "toolkit/input.hpp"

namespace freedesktop {

// The key by its XKB position name (AE12 is the "=" key of a US layout, KPAD the keypad's plus).
toolkit::PhysicalKey physical_key_from_name(std::string_view name);

// A press or release of `keycode` under `state` (whose modifiers and group must already be those
// of the event). `repeat` marks an auto-repeated press.
toolkit::KeyEvent translate_key(xkb_state* state, xkb_keycode_t keycode, bool pressed, bool repeat);

}  // namespace freedesktop
