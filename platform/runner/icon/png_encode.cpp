// stb's PNG writer, compiled here and nowhere else, its functions file-local so that no other copy
// of stb linked into a program can clash with them.
#include "runner/icon/png_encode.hpp"

#include <climits>

// Memory out: no file functions.
#define STBI_WRITE_NO_STDIO
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
// clang-format off
#include "runner/icon/stb_warnings_off.hpp"
#include "stb_image_write.h"
#include "runner/icon/stb_warnings_on.hpp"
// clang-format on

namespace runner::icon {

namespace {

void append_bytes(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(context);
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
}

}  // namespace

std::vector<std::uint8_t> encode_png(const Image& image) {
    std::vector<std::uint8_t> png;
    if (!has_pixels(image) || image.width > INT_MAX / 4) return png;
    if (stbi_write_png_to_func(append_bytes, &png, image.width, image.height, 4, image.rgba.data(),
                               image.width * 4) == 0) {
        png.clear();
    }
    return png;
}

}  // namespace runner::icon
