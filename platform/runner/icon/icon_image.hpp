#pragma once
// The runner's default window icon as PNGs of the sizes that the window system asks for.
#include <cstdint>
#include <vector>

namespace runner::icon {

// The icon at side x side, encoded as PNG, ready to be turned into an icon handle. A prebuilt side
// is handed out as it was made at build time, with nothing decoded; any other side is resized at
// run time (Lanczos, radius 3) from the nearest larger prebuilt one, or the largest. Empty if side
// is not positive or the icon could not be made.
std::vector<std::uint8_t> png_icon_of_side(int side);

// Whether any prebuilt icon was compiled in; false only for a broken build.
bool has_default_icon();

}  // namespace runner::icon
