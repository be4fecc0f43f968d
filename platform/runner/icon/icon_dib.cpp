/*
 * Writes header, colour rows and mask rows into one buffer, in that order, after checking that the
 * pixels match the size and the sums fit 32 bits.
 */
#include "runner/icon/icon_dib.hpp"

#include "runner/icon/image.hpp"
#include "runner/icon/little_endian.hpp"

namespace runner::icon {

namespace {

constexpr std::uint32_t kDibHeaderBytes = 40;
// Keeps 2 x height and the pixel bytes within the header's 32-bit fields; far above any icon.
constexpr std::uint32_t kMaxDibSide = 16384;

}  // namespace

std::vector<std::uint8_t> icon_dib(std::uint32_t w, std::uint32_t h,
                                   std::span<const std::uint8_t> rgba) {
    // At the largest side, 4 * w * h is 2^30 and the mask adds 2^25, so the 32-bit arithmetic
    // below cannot wrap.
    if (!fills_rgba(w, h, rgba.size()) || w > kMaxDibSide || h > kMaxDibSide) return {};
    // Rounds one bit per pixel up to whole 32-bit words: 20 pixels take 4 bytes, 40 take 8.
    const std::uint32_t mask_row = (w + 31) / 32 * 4;
    std::vector<std::uint8_t> out;
    out.reserve(kDibHeaderBytes + 4 * w * h + mask_row * h);
    put32(out, kDibHeaderBytes);
    put32(out, w);
    put32(out, 2 * h);
    put16(out, 1);   // planes
    put16(out, 32);  // bits per pixel
    put32(out, 0);   // BI_RGB
    put32(out, 4 * w * h + mask_row * h);
    for (int i = 0; i < 4; ++i)
        put32(out, 0);  // resolution, palette
    // Testing before decrementing lets the unsigned counter visit row 0 and stop.
    for (std::uint32_t y = h; y-- > 0;) {
        for (std::uint32_t x = 0; x < w; ++x) {
            const std::uint8_t* p = &rgba[4 * (y * w + x)];
            out.insert(out.end(), {p[2], p[1], p[0], p[3]});
        }
    }
    for (std::uint32_t y = h; y-- > 0;) {
        std::vector<std::uint8_t> row(mask_row, 0);
        for (std::uint32_t x = 0; x < w; ++x) {
            // The leftmost pixel is the highest bit: x = 10 sets 0x20 in byte 1.
            if (rgba[4 * (y * w + x) + 3] == 0)
                row[x / 8] = static_cast<std::uint8_t>(row[x / 8] | (0x80u >> (x % 8)));
        }
        out.insert(out.end(), row.begin(), row.end());
    }
    return out;
}

}  // namespace runner::icon
