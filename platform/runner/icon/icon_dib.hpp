#pragma once
// The 32-bit DIB that one image of a Windows icon holds: what the Win32 layer hands to
// CreateIconFromResourceEx, and what the .ico stores below 256 px (ico_file.hpp).
#include <cstdint>
#include <span>
#include <vector>

namespace runner::icon {

// An RGBA8 image (straight alpha, rows top to bottom) as icon resources store it: a header with
// twice the height (colour and mask), BGRA rows from the bottom up, then the 1-bit AND mask (set
// where fully transparent), each of its rows padded to four bytes. Empty when `rgba` does not hold
// exactly width x height pixels, or when the DIB's size would not fit its 32-bit header fields.
std::vector<std::uint8_t> icon_dib(std::uint32_t width, std::uint32_t height,
                                   std::span<const std::uint8_t> rgba);

}  // namespace runner::icon
