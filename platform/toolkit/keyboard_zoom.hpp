#pragma once
// Ctrl with "+" or "=" zooms in, Ctrl with "-" zooms out, Ctrl with "0" resets, in tenths between
// 0.2 and 5.0. Runs first thing at the end of every frame.
#include <vector>

#include "toolkit/input.hpp"

namespace toolkit {

class Context;

inline constexpr float min_zoom = 0.2f;
inline constexpr float max_zoom = 5.0f;

// One step from `zoom` (32-bit arithmetic, rounded to tenths, halves away from zero).
float zoom_in_step(float zoom);
float zoom_out_step(float zoom);

// The key a press counts as: the layout's character when it is one we know, else where it sits.
Key effective_key(const KeyEvent& key);

// Takes every matching press of the frame out of `events` and makes at most one request.
void apply_keyboard_zoom(Context& ctx, std::vector<Event>& events);

}  // namespace toolkit
