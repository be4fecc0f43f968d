#pragma once
// PNG out of memory, for the icons the program embeds.
#include <cstdint>
#include <span>

#include "runner/icon/image.hpp"

namespace runner::icon {

// Decodes a PNG of any colour type into straight-alpha RGBA8; an empty image if the bytes are
// not a PNG this decoder can read.
Image decode_png(std::span<const std::uint8_t> png);

}  // namespace runner::icon
