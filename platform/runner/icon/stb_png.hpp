#pragma once
// The library's only door to the stb image codecs, which live in stb_png.cpp with their
// functions kept file-local, so no other copy of stb linked into the program can clash with them.
#include <cstdint>
#include <span>
#include <vector>

namespace runner::icon::detail {

struct DecodedPixels {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  // empty when decoding failed
};

DecodedPixels stb_decode_png_rgba(std::span<const std::uint8_t> png);

// rgba holds width * height * 4 bytes; returns an empty vector on failure.
std::vector<std::uint8_t> stb_encode_png_rgba(int width, int height, const std::uint8_t* rgba);

}  // namespace runner::icon::detail
