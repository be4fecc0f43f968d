/*
 * Builds the .ico in two passes. The first decodes every PNG to learn its side and settles the
 * bytes to store; the second writes the header, one directory entry per image and then the image
 * data. The entries need sizes and offsets, so all images must be ready before any output.
 */
#include "runner/icon/ico_file.hpp"

#include <cstddef>

#include "runner/icon/icon_dib.hpp"
#include "runner/icon/little_endian.hpp"
#include "runner/icon/png_decode.hpp"

namespace runner::icon {

namespace {

constexpr int kPngFromSide = 256;
constexpr std::size_t kDirectoryBytes = 6;
constexpr std::size_t kEntryBytes = 16;

}  // namespace

std::vector<std::uint8_t> ico_file(std::span<const std::vector<std::uint8_t>> pngs) {
    std::vector<int> sides;
    std::vector<std::vector<std::uint8_t>> images;
    for (const std::vector<std::uint8_t>& png : pngs) {
        const Image image = decode_png(png);
        // One unusable PNG abandons the whole file, not just its entry. An empty input list is no
        // failure: it yields a header that counts zero images.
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
    // Offsets count from the start of the file, so with three images the first one lies at 6 + 16
    // * 3 = 54.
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
    // Same order as the entries and no padding between images, or the offsets written above would
    // point wrong.
    for (const std::vector<std::uint8_t>& image : images)
        out.insert(out.end(), image.begin(), image.end());
    return out;
}

}  // namespace runner::icon
