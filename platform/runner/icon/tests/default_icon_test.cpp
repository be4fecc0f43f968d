/*
 * Checks the checked-in icon files against the code that makes and uses them. The art is decoded
 * and resized again to compare with each prebuilt PNG, those PNGs are packed again to compare with
 * the .ico, and the embedded icons are compared with the same PNGs. Comparisons are exact, so one
 * differing byte or pixel fails.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "runner/icon/embedded_icon.hpp"
#include "runner/icon/ico_file.hpp"
#include "runner/icon/icon_image.hpp"
#include "runner/icon/icon_sides.hpp"
#include "runner/icon/lanczos_resize.hpp"
#include "runner/icon/png_decode.hpp"

namespace runner::icon {
namespace {

// A file that cannot be opened gives an empty vector, not an error, so a missing file shows up in
// the caller's checks.
std::vector<std::uint8_t> read_file(const std::string& name) {
    std::ifstream file(std::string(VELOMIRE_ICON_SOURCE_DIR) + "/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

std::vector<std::uint8_t> derived_png(int side) {
    return read_file("derived/icon-" + std::to_string(side) + ".png");
}

// Does no bounds check: x and y must lie inside the image. At side 16, pixel (8, 8) has its alpha
// at byte 4 * (8 * 16 + 8) + 3 = 547.
std::uint8_t alpha_at(const Image& image, int x, int y) {
    return image.rgba[static_cast<std::size_t>(4 * (y * image.width + x) + 3)];
}

// The checked-in sizes are exactly what the resize makes from the art today: a changed drawing,
// filter or size list without remaking derived/ (velomire_icon_sizes) fails here.
TEST(DerivedIcons, EverySideIsTheArtResizedPixelForPixel) {
    const Image art = decode_png(read_file("default_icon.png"));
    ASSERT_EQ(art.width, 512);
    for (const int side : prebuilt_sides) {
        const Image made = decode_png(derived_png(side));
        ASSERT_EQ(made.width, side);
        EXPECT_TRUE(made == resize_lanczos3(art, side)) << "derived/icon-" << side << ".png";
        EXPECT_LT(alpha_at(made, 0, 0), 8) << side;  // the rounded corner is left out
        EXPECT_EQ(alpha_at(made, side / 2, side / 2), 255) << side;
    }
}

TEST(DerivedIcons, TheIcoHoldsThePrebuiltPngsOfItsSides) {
    std::vector<std::vector<std::uint8_t>> pngs;
    for (const int side : ico_sides)
        pngs.push_back(derived_png(side));
    const std::vector<std::uint8_t> ico = read_file("derived/velomire.ico");
    // ico_file reports failure as an empty vector, so without this check a missing .ico could
    // equal a failed packing.
    ASSERT_FALSE(ico.empty());
    EXPECT_TRUE(ico == ico_file(pngs)) << "remake derived/ with velomire_icon_sizes";
}

TEST(DerivedIcons, TheRunnerEmbedsEveryPrebuiltSideUpToItsBound) {
    std::vector<int> embedded;
    for (const EmbeddedIcon& icon : embedded_icons()) {
        embedded.push_back(icon.side);
        EXPECT_TRUE(icon_of_side(icon.side) == decode_png(derived_png(icon.side))) << icon.side;
    }
    std::vector<int> expected;
    std::copy_if(prebuilt_sides.begin(), prebuilt_sides.end(), std::back_inserter(expected),
                 [](int side) { return side <= max_embedded_side; });
    // Only the embedded list is sorted, so its order is free while prebuilt_sides has to be
    // ascending.
    std::sort(embedded.begin(), embedded.end());
    EXPECT_EQ(embedded, expected);
}

// A side not made ahead (175 %, 225 %, 300 % and beyond) is resized from the nearest larger one.
TEST(DerivedIcons, OtherSidesAreResizedFromTheNearestLargerOne) {
    // 160 exceeds the largest source here, so it is enlarged from 128.
    for (const auto& [side, source] :
         {std::pair{28, 32}, {56, 64}, {72, 128}, {96, 128}, {160, 128}, {1, 16}}) {
        const Image expected = resize_lanczos3(decode_png(derived_png(source)), side);
        EXPECT_TRUE(icon_of_side(side) == expected) << side;
    }
    EXPECT_FALSE(has_pixels(icon_of_side(0)));
    EXPECT_FALSE(has_pixels(icon_of_side(-32)));
    EXPECT_TRUE(has_default_icon());
}

}  // namespace
}  // namespace runner::icon
