#pragma once
// The whole view: a panel over the window with a 100-point spinner in its middle. Rebuilt from
// nothing every frame; what it shows depends only on the content size, the frame time and the
// style.
#include "toolkit/context.hpp"

namespace view {

inline constexpr float spinner_size = 100.0f;  // points

void show(toolkit::Context& ctx);

}  // namespace view
