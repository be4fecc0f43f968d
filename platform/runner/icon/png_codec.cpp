/*
 * Converts between Image and the results of the stb wrappers, moving decoded pixels instead of
 * copying them.
 */
#include "runner/icon/png_codec.hpp"

#include <utility>

#include "runner/icon/stb_png.hpp"

namespace runner::icon {

Image decode_png(std::span<const std::uint8_t> png) {
    detail::DecodedPixels decoded = detail::stb_decode_png_rgba(png);
    if (decoded.rgba.empty()) return {};
    return Image{decoded.width, decoded.height, std::move(decoded.rgba)};
}

std::vector<std::uint8_t> encode_png(const Image& image) {
    // The wrapper gets a bare pointer and cannot check its length.
    if (!has_pixels(image)) return {};
    return detail::stb_encode_png_rgba(image.width, image.height, image.rgba.data());
}

}  // namespace runner::icon
