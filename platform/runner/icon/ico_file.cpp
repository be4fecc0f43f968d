/*
 * Builds icon bytes by appending little-endian fields to a growing vector, so the order of the
 * calls is the file layout. ico_file first decodes each PNG to check it and learn its side, and
 * prepares all the image bodies. Only then does it write the directory, because each entry needs
 * its image's size and offset. Bodies under 256 come from icon_dib, which also works on its own.
 */
#include "runner/icon/ico_file.hpp"

#include <cstddef>

#include "runner/icon/png_codec.hpp"

namespace runner::icon {

namespace {

constexpr int kPngFromSide = 256;
constexpr std::size_t kDirectoryBytes = 6;
constexpr std::size_t kEntryBytes = 16;
constexpr std::uint32_t kDibHeaderBytes = 40;
// Keeps 2 x height and the pixel bytes within the header's 32-bit fields; far above any icon.
constexpr std::uint32_t kMaxDibSide = 16384;

// Low byte first, and bits above 15 are dropped: 0x0128 is written as 28 01.
void put16(std::vector<std::uint8_t>& out, std::uint32_t v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}

void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    put16(out, v & 0xffffu);
    put16(out, v >> 16);
}

}  // namespace

std::vector<std::uint8_t> icon_dib(std::uint32_t w, std::uint32_t h,
                                   std::span<const std::uint8_t> rgba) {
    // Has to come before any pixel is read: the loops below index rgba without further checks.
    if (!fills_rgba(w, h, rgba.size()) || w > kMaxDibSide || h > kMaxDibSide) return {};
    // One bit per pixel, rounded up to whole 32-bit words: a width of 20 gives 51 / 32 = 1 word,
    // so 4 bytes, and 33 gives 8.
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
    // The test runs before the decrement, so the unsigned y goes from h - 1 down to 0 and the body
    // never sees it wrapped.
    for (std::uint32_t y = h; y-- > 0;) {
        for (std::uint32_t x = 0; x < w; ++x) {
            const std::uint8_t* p = &rgba[4 * (y * w + x)];
            out.insert(out.end(), {p[2], p[1], p[0], p[3]});
        }
    }
    for (std::uint32_t y = h; y-- > 0;) {
        std::vector<std::uint8_t> row(mask_row, 0);
        for (std::uint32_t x = 0; x < w; ++x) {
            // The leftmost pixel is the highest bit: x = 10 sets 0x80 >> 2 = 0x20 in row[1].
            // Padding bits stay 0.
            if (rgba[4 * (y * w + x) + 3] == 0)
                row[x / 8] = static_cast<std::uint8_t>(row[x / 8] | (0x80u >> (x % 8)));
        }
        out.insert(out.end(), row.begin(), row.end());
    }
    return out;
}

std::vector<std::uint8_t> ico_file(std::span<const std::vector<std::uint8_t>> pngs) {
    std::vector<int> sides;
    std::vector<std::vector<std::uint8_t>> images;
    for (const std::vector<std::uint8_t>& png : pngs) {
        const Image image = decode_png(png);
        if (!has_pixels(image) || image.width != image.height) return {};
        sides.push_back(image.width);
        images.push_back(image.width >= kPngFromSide
                             ? png
                             : icon_dib(static_cast<std::uint32_t>(image.width),
                                        static_cast<std::uint32_t>(image.height), image.rgba));
    }
    std::vector<std::uint8_t> out;
    put16(out, 0);  // reserved
    put16(out, 1);  // an icon, not a cursor
    put16(out, static_cast<std::uint32_t>(images.size()));
    // Offsets count from the start of the file, and the first body follows the directory: two
    // images start at 6 + 2 * 16 = 38. The bodies must be appended in the same order as their
    // entries.
    auto offset = static_cast<std::uint32_t>(kDirectoryBytes + kEntryBytes * images.size());
    for (std::size_t i = 0; i < images.size(); ++i) {
        // A side of 256 or more is written as 0.
        const auto side = static_cast<std::uint8_t>(sides[i] >= 256 ? 0 : sides[i]);
        out.insert(out.end(), {side, side, 0, 0});  // width, height, no palette, reserved
        put16(out, 1);                              // planes
        put16(out, 32);                             // bits per pixel
        put32(out, static_cast<std::uint32_t>(images[i].size()));
        put32(out, offset);
        offset += static_cast<std::uint32_t>(images[i].size());
    }
    for (const std::vector<std::uint8_t>& image : images)
        out.insert(out.end(), image.begin(), image.end());
    return out;
}

}  // namespace runner::icon
