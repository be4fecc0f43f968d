#pragma once
// The pixel block that travels between the icon's decoder, resizer and encoder.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace runner::icon {

// RGBA8 with straight (not premultiplied) alpha, rows top to bottom, no padding between rows:
// the layout PNG stores and icon resources expect. An empty image (0 x 0) stands for "no image".
struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;

    bool operator==(const Image&) const = default;
};

// True when width x height RGBA8 pixels, at least one, take exactly `bytes`. Divides rather than
// multiplies, so no size overflows.
constexpr bool fills_rgba(std::int64_t width, std::int64_t height, std::size_t bytes) {
    if (width <= 0 || height <= 0 || bytes % 4 != 0) return false;
    const std::size_t pixels = bytes / 4;
    const auto w = static_cast<std::size_t>(width);
    const auto h = static_cast<std::size_t>(height);
    return pixels % h == 0 && pixels / h == w;
}

// True when the image holds at least one pixel and its buffer matches its size.
inline bool has_pixels(const Image& image) {
    return fills_rgba(image.width, image.height, image.rgba.size());
}

}  // namespace runner::icon
