// stb's PNG reader and writer, compiled here and nowhere else. Their code is not ours and does not
// meet our warning flags, so warnings are silenced for the stb headers only; the wrappers at the
// bottom are compiled with the full set again.
#include "runner/icon/stb_png.hpp"

#include <climits>
#include <cstddef>

#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wall"
#pragma GCC diagnostic ignored "-Wextra"
#pragma GCC diagnostic ignored "-Wpedantic"
#pragma GCC diagnostic ignored "-Wshadow"
#pragma GCC diagnostic ignored "-Wold-style-cast"
#pragma GCC diagnostic ignored "-Wcast-align"
#pragma GCC diagnostic ignored "-Wnull-dereference"
#pragma GCC diagnostic ignored "-Wdouble-promotion"
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#elif defined(_MSC_VER)
#pragma warning(push, 0)
#endif

// Memory in, memory out: no file functions, and no reader for any format but PNG.
#define STBI_NO_STDIO
#define STBI_ONLY_PNG
#define STBI_NO_LINEAR
#define STBI_NO_HDR
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include "stb_image.h"

#define STBI_WRITE_NO_STDIO
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include "stb_image_write.h"

#if defined(__GNUC__)
#pragma GCC diagnostic pop
#elif defined(_MSC_VER)
#pragma warning(pop)
#endif

namespace runner::icon::detail {

namespace {

void append_bytes(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(context);
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
}

}  // namespace

DecodedPixels stb_decode_png_rgba(std::span<const std::uint8_t> png) {
    DecodedPixels result;
    if (png.empty() || png.size() > static_cast<std::size_t>(INT_MAX)) return result;
    int width = 0;
    int height = 0;
    int channels_in_file = 0;
    stbi_uc* pixels = stbi_load_from_memory(png.data(), static_cast<int>(png.size()), &width,
                                            &height, &channels_in_file, 4);
    if (pixels == nullptr) return result;
    const std::size_t size =
        std::size_t{4} * static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    result.width = width;
    result.height = height;
    result.rgba.assign(pixels, pixels + size);
    stbi_image_free(pixels);
    return result;
}

std::vector<std::uint8_t> stb_encode_png_rgba(int width, int height, const std::uint8_t* rgba) {
    std::vector<std::uint8_t> png;
    if (width <= 0 || height <= 0 || width > INT_MAX / 4) return png;
    if (stbi_write_png_to_func(append_bytes, &png, width, height, 4, rgba, width * 4) == 0) {
        png.clear();
    }
    return png;
}

}  // namespace runner::icon::detail
