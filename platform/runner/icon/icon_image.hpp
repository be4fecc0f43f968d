#pragma once
// The runner's default window icon: one embedded 512 x 512 PNG, made into PNGs of the sizes that
// the window system asks for.
#include <cstdint>
#include <vector>

#include "runner/icon/image.hpp"

namespace runner::icon {

// The embedded icon, decoded on the first call and kept for the rest of the process; safe to call
// from any thread. Empty only if the embedded bytes are broken, which is a build fault.
const Image& default_icon();

// The default icon scaled to side x side (Lanczos, radius 3) and encoded as PNG, ready to be
// turned into an icon handle. Empty if side is not positive or the icon could not be made.
std::vector<std::uint8_t> png_icon_of_side(int side);

}  // namespace runner::icon
