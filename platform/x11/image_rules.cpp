#include "x11/image_rules.hpp"

#include <algorithm>
#include <cstdint>

namespace x11 {

bool takes_xrgb8888(const ImageFormat& f) {
    // Rows of 32-bit pixels are whole multiples of any scanline pad up to 32 bits.
    return f.lsb_first && f.true_color && f.depth == 24 && f.bits_per_pixel == 32 &&
           f.scanline_pad <= 32 && f.red_mask == 0xff0000 && f.green_mask == 0xff00 &&
           f.blue_mask == 0xff;
}

PutTile put_tile(std::uint32_t width, std::size_t max_request_bytes, std::size_t max_band_bytes) {
    constexpr std::size_t header = 24;  // PutImage's fixed part
    if (width == 0 || max_request_bytes <= header) return {};
    const std::size_t pixels = std::min(max_request_bytes - header, max_band_bytes) / 4;
    const std::size_t columns = std::min<std::size_t>(width, pixels);
    if (columns == 0) return {};
    const std::size_t rows = std::min<std::size_t>(pixels / columns, UINT32_MAX);
    return {static_cast<std::uint32_t>(columns), static_cast<std::uint32_t>(rows)};
}

}  // namespace x11
