#pragma once
// PNG into memory, for the tools that make the icon's files (velomire_icon_writer); the program
// itself never encodes one.
#include <cstdint>
#include <vector>

#include "runner/icon/image.hpp"

namespace runner::icon {

// Encodes the image as an RGBA PNG; an empty vector if the image holds no pixels or encoding fails.
std::vector<std::uint8_t> encode_png(const Image& image);

}  // namespace runner::icon
