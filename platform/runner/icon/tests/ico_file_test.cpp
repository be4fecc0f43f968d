#include "runner/icon/ico_file.hpp"

#include <gtest/gtest.h>

#include "runner/icon/icon_dib.hpp"
#include "runner/icon/png_encode.hpp"

namespace runner::icon {
namespace {

std::uint32_t u16(const std::vector<std::uint8_t>& b, std::size_t at) {
    return b[at] | (b[at + 1] << 8);
}
std::uint32_t u32(const std::vector<std::uint8_t>& b, std::size_t at) {
    return u16(b, at) | (u16(b, at + 2) << 16);
}

Image square(int side, std::uint8_t alpha_of_first) {
    Image image{side, side, std::vector<std::uint8_t>(static_cast<std::size_t>(4 * side * side))};
    for (std::size_t i = 0; i < image.rgba.size(); i += 4) {
        image.rgba[i] = 10;
        image.rgba[i + 1] = 20;
        image.rgba[i + 2] = 30;
        image.rgba[i + 3] = 255;
    }
    image.rgba[3] = alpha_of_first;  // the top-left pixel
    return image;
}

TEST(IcoFile, SmallSidesAsDibsWithMaskLargeOnesAsTheirPng) {
    const std::vector<std::vector<std::uint8_t>> pngs{encode_png(square(20, 0)),
                                                      encode_png(square(256, 255))};
    const std::vector<std::uint8_t> ico = ico_file(pngs);
    ASSERT_GT(ico.size(), 6u + 2 * 16u);
    EXPECT_EQ(u16(ico, 0), 0u);
    EXPECT_EQ(u16(ico, 2), 1u);
    EXPECT_EQ(u16(ico, 4), 2u);

    // 20 x 20: a 40-byte header of twice the height, BGRA from the bottom row up, then the mask
    // with rows of 4 bytes, the top-left (transparent) pixel set in its last row.
    EXPECT_EQ(ico[6], 20);
    EXPECT_EQ(u16(ico, 6 + 6), 32u);
    const std::uint32_t dib_size = u32(ico, 6 + 8), dib = u32(ico, 6 + 12);
    EXPECT_EQ(dib_size, 40u + 20 * 20 * 4 + 20 * 4);
    EXPECT_EQ(u32(ico, dib), 40u);
    EXPECT_EQ(u32(ico, dib + 4), 20u);
    EXPECT_EQ(u32(ico, dib + 8), 40u);
    EXPECT_EQ(ico[dib + 40], 30);  // blue first
    EXPECT_EQ(ico[dib + 42], 10);
    const std::size_t top_row = dib + 40 + 19 * 20 * 4;
    EXPECT_EQ(ico[top_row + 3], 0);
    const std::size_t mask = dib + 40 + 20 * 20 * 4;
    EXPECT_EQ(ico[mask], 0);              // bottom row: all opaque
    EXPECT_EQ(ico[mask + 19 * 4], 0x80);  // top row: its first pixel is transparent

    // 256: written as side 0, the PNG bytes unchanged, right after the DIB.
    EXPECT_EQ(ico[6 + 16], 0);
    EXPECT_EQ(u32(ico, 6 + 16 + 8), pngs[1].size());
    EXPECT_EQ(u32(ico, 6 + 16 + 12), dib + dib_size);
    EXPECT_TRUE(std::equal(pngs[1].begin(), pngs[1].end(), ico.begin() + dib + dib_size));
}

TEST(IcoFile, RefusesWhatIsNotASquarePng) {
    const std::vector<std::uint8_t> junk{1, 2, 3};
    const Image wide{2, 1, std::vector<std::uint8_t>(8, 255)};
    EXPECT_TRUE(ico_file(std::vector<std::vector<std::uint8_t>>{junk}).empty());
    EXPECT_TRUE(ico_file(std::vector<std::vector<std::uint8_t>>{encode_png(wide)}).empty());
}

// What a window layer may be handed: a buffer that does not match its size is never read.
TEST(IconDib, EmptyUnlessTheBufferHoldsExactlyItsPixels) {
    const std::vector<std::uint8_t> four_pixels(16, 255);
    EXPECT_TRUE(icon_dib(0, 0, {}).empty());
    EXPECT_TRUE(icon_dib(32, 32, four_pixels).empty());
    EXPECT_TRUE(icon_dib(4, 0, four_pixels).empty());
    EXPECT_TRUE(icon_dib(0x80000000u, 0x80000000u, four_pixels).empty());  // would wrap around
    EXPECT_EQ(icon_dib(2, 2, four_pixels).size(), 40u + 16u + 2 * 4u);
}

}  // namespace
}  // namespace runner::icon
