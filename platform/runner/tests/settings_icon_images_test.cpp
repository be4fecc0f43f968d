// An icon of the application's own: resized to each side the window system asks for.
#include <gtest/gtest.h>

#include "runner/icon_images.hpp"

namespace runner {
namespace {

TEST(SettingsIconImages, EachSideIsTheImageResized) {
    // 2 x 1, opaque red: a flat colour stays exactly that colour at any size.
    auto images = icon_images_of(IconImage{{255, 0, 0, 255, 255, 0, 0, 255}, 2, 1});
    ASSERT_TRUE(images);
    for (int side : {1, 2, 16, 48}) {
        const IconImage got = images->image_at_size(side);
        ASSERT_EQ(got.width, static_cast<std::uint32_t>(side));
        ASSERT_EQ(got.height, static_cast<std::uint32_t>(side));
        ASSERT_TRUE(has_pixels(got));
        for (std::size_t i = 0; i < got.rgba.size(); i += 4)
            ASSERT_EQ(
                (std::vector<int>{got.rgba[i], got.rgba[i + 1], got.rgba[i + 2], got.rgba[i + 3]}),
                (std::vector<int>{255, 0, 0, 255}))
                << "side " << side << ", byte " << i;
    }
    EXPECT_FALSE(has_pixels(images->image_at_size(0)));
}

TEST(SettingsIconImages, AnImageThatIsNotOneIsRefused) {
    EXPECT_FALSE(icon_images_of(IconImage{}));
    EXPECT_FALSE(icon_images_of(IconImage{{1, 2, 3}, 2, 2}));                     // short buffer
    EXPECT_FALSE(icon_images_of(IconImage{std::vector<std::uint8_t>(8), 1, 1}));  // long one
    EXPECT_FALSE(icon_images_of(IconImage{{}, 40000, 0}));
}

}  // namespace
}  // namespace runner
