#pragma once
// The runner's default window icon as pixels of the sizes that the window system asks for.
#include "runner/icon/image.hpp"

namespace runner::icon {

// The icon at side x side. A prebuilt side is decoded from the PNG made at build time; any other
// side is resized at run time (Lanczos, radius 3) from the nearest larger prebuilt one, or the
// largest. Empty if side is not positive or the icon could not be made.
Image icon_of_side(int side);

// Whether any prebuilt icon was compiled in; false only for a broken build.
bool has_default_icon();

}  // namespace runner::icon
