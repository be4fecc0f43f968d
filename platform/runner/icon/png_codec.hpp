#pragma once
// PNG in and out of memory. Both directions report failure as an empty result.
#include <cstdint>
#include <span>
#include <vector>

#include "runner/icon/image.hpp"

namespace runner::icon {

// Decodes a PNG of any colour type into straight-alpha RGBA8; an empty image if the bytes are
// not a PNG this decoder can read.
Image decode_png(std::span<const std::uint8_t> png);

// Encodes the image as an RGBA PNG; an empty vector if the image holds no pixels or encoding fails.
std::vector<std::uint8_t> encode_png(const Image& image);

}  // namespace runner::icon
