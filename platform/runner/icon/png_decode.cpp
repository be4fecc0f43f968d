// stb's PNG reader, compiled here and nowhere else, its functions file-local so that no other copy
// of stb linked into a program can clash with them.
#include "runner/icon/png_decode.hpp"

#include <climits>
#include <cstddef>

// Memory in: no file functions, and no reader for any format but PNG.
#define STBI_NO_STDIO
#define STBI_ONLY_PNG
#define STBI_NO_LINEAR
#define STBI_NO_HDR
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
// clang-format off
#include "runner/icon/stb_warnings_off.hpp"
#include "stb_image.h"
#include "runner/icon/stb_warnings_on.hpp"
// clang-format on

namespace runner::icon {

Image decode_png(std::span<const std::uint8_t> png) {
    if (png.empty() || png.size() > static_cast<std::size_t>(INT_MAX)) return {};
    int width = 0;
    int height = 0;
    int channels_in_file = 0;
    stbi_uc* pixels = stbi_load_from_memory(png.data(), static_cast<int>(png.size()), &width,
                                            &height, &channels_in_file, 4);
    if (pixels == nullptr) return {};
    const std::size_t size =
        std::size_t{4} * static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    Image image{width, height, std::vector<std::uint8_t>(pixels, pixels + size)};
    stbi_image_free(pixels);
    return image;
}

}  // namespace runner::icon
