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

// True when the image holds at least one pixel and its buffer matches its size.
inline bool has_pixels(const Image& image) {
    return image.width > 0 && image.height > 0 &&
           image.rgba.size() == std::size_t{4} * static_cast<std::size_t>(image.width) *
                                    static_cast<std::size_t>(image.height);
}

}  // namespace runner::icon
