#include "runner/icon/icon_image.hpp"

#include <gtest/gtest.h>

#include "runner/icon/png_codec.hpp"

namespace runner::icon {
namespace {

std::uint8_t alpha_at(const Image& image, int x, int y) {
    return image.rgba[static_cast<std::size_t>(4 * (y * image.width + x) + 3)];
}

TEST(DefaultIcon, IsA512SquareWithTransparentCornersAndAnOpaqueMiddle) {
    const Image& icon = default_icon();
    ASSERT_EQ(icon.width, 512);
    ASSERT_EQ(icon.height, 512);
    ASSERT_TRUE(has_pixels(icon));
    for (const auto& [x, y] :
         {std::pair{0, 0}, std::pair{511, 0}, std::pair{0, 511}, std::pair{511, 511}}) {
        EXPECT_EQ(alpha_at(icon, x, y), 0) << x << "," << y;
    }
    EXPECT_EQ(alpha_at(icon, 256, 256), 255);
    EXPECT_EQ(&default_icon(), &icon);  // decoded once, then shared
}

TEST(DefaultIcon, ComesAsAPngOfEverySideAsked) {
    for (const int side : {16, 24, 32, 48}) {
        const Image decoded = decode_png(png_icon_of_side(side));
        EXPECT_EQ(decoded.width, side);
        EXPECT_EQ(decoded.height, side);
        EXPECT_LT(alpha_at(decoded, 0, 0), 8) << side;  // the rounded corner is left out
        EXPECT_EQ(alpha_at(decoded, side / 2, side / 2), 255) << side;
    }
}

TEST(DefaultIcon, NoSideGivesNoPng) {
    EXPECT_TRUE(png_icon_of_side(0).empty());
    EXPECT_TRUE(png_icon_of_side(-32).empty());
}

}  // namespace
}  // namespace runner::icon
