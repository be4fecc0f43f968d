/*
 * Round-trips generated images through the PNG encoder and decoder, then feeds each one input it
 * must refuse. Refusal shows as an empty vector from the encoder and an image of zero size from
 * the decoder.
 */
#include "runner/icon/png_decode.hpp"
#include "runner/icon/png_encode.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace runner::icon {
namespace {

// Every channel varies independently, including colour under zero alpha, which PNG must keep.
Image varied_image(int width, int height) {
    Image image{width, height, std::vector<std::uint8_t>(4u * width * height)};
    for (std::size_t i = 0; i < image.rgba.size(); ++i) {
        // Byte 3, the first pixel's alpha, is 111; byte 7 gives 259 + 1 = 260, which wraps to 4.
        image.rgba[i] = static_cast<std::uint8_t>((i * 37u + i / 7u) % 256u);
    }
    return image;
}

TEST(PngCodec, EncodeThenDecodeGivesTheSamePixels) {
    // Covers a single pixel, odd sides and a wider image; unequal sides would expose swapped width
    // and height.
    for (const auto& [width, height] : {std::pair{1, 1}, std::pair{3, 5}, std::pair{64, 17}}) {
        const Image original = varied_image(width, height);
        const std::vector<std::uint8_t> png = encode_png(original);
        ASSERT_FALSE(png.empty()) << width << "x" << height;
        EXPECT_EQ(decode_png(png), original) << width << "x" << height;
    }
}

TEST(PngCodec, EncodingNothingGivesNothing) {
    EXPECT_TRUE(encode_png(Image{}).empty());
    EXPECT_TRUE(encode_png(Image{-2, 3, {}}).empty());
    // A buffer shorter than its size claims must not be read past its end.
    EXPECT_TRUE(encode_png(Image{4, 4, std::vector<std::uint8_t>(4 * 4 * 4 - 1)}).empty());
}

TEST(PngCodec, BytesThatAreNotAPngDecodeToAnEmptyImage) {
    const std::vector<std::uint8_t> png = encode_png(varied_image(8, 8));
    const std::vector<std::uint8_t> truncated(png.begin(), png.begin() + png.size() / 2);
    // Eight bytes are just the PNG signature, so the input starts like a PNG but has no header
    // chunk or pixels.
    const std::vector<std::uint8_t> header_only(png.begin(), png.begin() + 8);
    const std::vector<std::uint8_t> text = {'n', 'o', 't', ' ', 'a', ' ', 'p', 'n', 'g'};

    for (const auto& bytes : {std::vector<std::uint8_t>{}, truncated, header_only, text}) {
        const Image image = decode_png(bytes);
        EXPECT_EQ(image.width, 0);
        EXPECT_EQ(image.height, 0);
        EXPECT_TRUE(image.rgba.empty());
    }
}

}  // namespace
}  // namespace runner::icon
