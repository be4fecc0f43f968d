#pragma once
// Windows icon files (.ico) from the prebuilt PNGs, for the executable's icon group, and the
// 32-bit DIB that one image of such a file holds.
#include <cstdint>
#include <span>
#include <vector>

#include "runner/icon/image.hpp"

namespace runner::icon {

// An RGBA8 image (straight alpha, rows top to bottom) as icon resources store it, the form
// CreateIconFromResourceEx also takes: a header with twice the height (colour and mask), BGRA rows
// from the bottom up, then the 1-bit AND mask (set where fully transparent), each of its rows
// padded to four bytes. Empty when `rgba` does not hold exactly width x height pixels, or when
// the DIB's size would not fit its 32-bit header fields.
std::vector<std::uint8_t> icon_dib(std::uint32_t width, std::uint32_t height,
                                   std::span<const std::uint8_t> rgba);

// One .ico holding every image given, in order. Sides below 256 are stored as 32-bit DIBs with
// their AND mask, the form every reader takes; 256 and above keep their PNG bytes as they are,
// as Windows expects for large icons. Empty if any PNG does not decode to a square image.
std::vector<std::uint8_t> ico_file(std::span<const std::vector<std::uint8_t>> pngs);

}  // namespace runner::icon
