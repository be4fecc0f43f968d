#pragma once
// Ctrl with "+" or "=" zooms in, Ctrl with "-" zooms out, Ctrl with "0" resets, in tenths between
// 0.2 and 5.0. Runs first thing at the end of every frame.
#include <cstdint>
#include <vector>

#include "toolkit/input.hpp"

namespace toolkit {

class Context;

inline constexpr float min_zoom = 0.2f;
inline constexpr float max_zoom = 5.0f;

// One step from `zoom` (32-bit arithmetic, rounded to tenths, halves away from zero).
float zoom_in_step(float zoom);
float zoom_out_step(float zoom);

// The keys the zoom acts on, by the character they type.
enum class Key : std::uint8_t { other, plus, equals, minus, digit0 };

// The key a character names: "+", "=", "-" and "0" (the keypad's among them, which type the same
// characters); `other` for every other character, and for none.
Key key_from_character(char32_t character);

// The key a press counts as, on every window system: its character when that is one the zoom
// knows, else where it sits (the "=", "-" and "0" keys, keypad 0, plus and minus of a US layout),
// else `other`. So a key the layout gives another character zooms by its US position, e.g. the
// French ")" key (the US "-") zooms out, the Dvorak "]" key (the US "=") in.
Key effective_key(const KeyEvent& key);

// Takes every matching press of the frame out of `events` and makes at most one request.
void apply_keyboard_zoom(Context& ctx, std::vector<Event>& events);

}  // namespace toolkit
