/*
 * Checks the arithmetic that turns clip rectangles, solid rectangles and redraw regions into pixel
 * boxes on an 800 x 600 surface. Inputs measure y downwards from the top while the resulting boxes
 * have a lower-left origin, so an expected y is 600 minus the bottom edge in pixels. Input
 * reaching past the surface is cut to it, and input with no area left must give an empty box.
 */
#include "renderer/pixel_box.hpp"

#include <gtest/gtest.h>

#include <limits>

namespace renderer {
namespace {

struct ClipCase {
    const char* what;
    toolkit::Rect clip;
    float ppp;
    PixelBox expected;  // lower-left origin, in a 800 x 600 surface
};

TEST(PixelBox, ClipRectanglesRoundOutwardsAndFlipToLowerLeft) {
    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    constexpr float inf = std::numeric_limits<float>::infinity();
    // In the fractions row, x 10.2 to 30.1 widens to 10 to 31 and y 20.7 to 40.1 to 20 to 41: 21
    // by 21 pixels, with y = 600 - 41 = 559.
    const ClipCase cases[] = {
        {"whole surface", {{0, 0}, {800, 600}}, 1.0f, {0, 0, 800, 600}},
        {"no clipping", toolkit::Rect::everything(), 1.5f, {0, 0, 800, 600}},
        {"top-left corner", {{0, 0}, {100, 50}}, 1.0f, {0, 550, 100, 50}},
        {"fractions round outwards", {{10.2f, 20.7f}, {30.1f, 40.1f}}, 1.0f, {10, 559, 21, 21}},
        {"scaled to pixels", {{10, 20}, {30, 40}}, 1.5f, {15, 540, 30, 30}},
        {"partly outside", {{-50, -50}, {50, 50}}, 1.0f, {0, 550, 50, 50}},
        {"wholly outside", {{900, 0}, {1000, 50}}, 1.0f, {}},
        {"empty", {{10, 10}, {10, 20}}, 1.0f, {}},
        {"inverted", {{20, 10}, {10, 20}}, 1.0f, {}},
        {"NaN corner", {{nan, 0}, {100, 100}}, 1.0f, {0, 500, 100, 100}},
        {"infinite", {{-inf, -inf}, {inf, inf}}, 2.0f, {0, 0, 800, 600}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const PixelBox box = scissor_from_clip(c.clip, c.ppp, 800, 600);
        // Which coordinates an empty box carries is left open, so only its emptiness is compared.
        if (c.expected.empty()) {
            EXPECT_TRUE(box.empty());
        } else {
            EXPECT_EQ(box, c.expected);
        }
    }
}

TEST(PixelBox, SolidRectanglesStayInsideTheSurface) {
    const toolkit::Color32 c{1, 2, 3, 255};
    EXPECT_EQ(box_from_solid({0, 0, 800, 600, c}, 800, 600), (PixelBox{0, 0, 800, 600}));
    EXPECT_EQ(box_from_solid({10, 20, 30, 60, c}, 800, 600), (PixelBox{10, 540, 20, 40}));
    EXPECT_EQ(box_from_solid({-10, -10, 900, 700, c}, 800, 600), (PixelBox{0, 0, 800, 600}));
    EXPECT_TRUE(box_from_solid({30, 20, 10, 60, c}, 800, 600).empty());
    EXPECT_TRUE(box_from_solid({900, 0, 950, 10, c}, 800, 600).empty());
}

TEST(PixelBox, RedrawRegionsFlipAndCutEveryScissor) {
    EXPECT_EQ(box_from_pixels(toolkit::PixelRect::everything(), 800, 600),
              (PixelBox{0, 0, 800, 600}));
    // The flip gives 600 - 352 = 248, the same as the top edge, because this region is centred
    // vertically.
    EXPECT_EQ(box_from_pixels({348, 248, 452, 352}, 800, 600), (PixelBox{348, 248, 104, 104}));
    EXPECT_TRUE(box_from_pixels({}, 800, 600).empty());
    const PixelBox region{100, 100, 50, 50};
    EXPECT_EQ(intersect({0, 0, 800, 600}, region), region);
    // x runs from 120 to min(920, 150) and y from 100 to min(130, 150), which leaves 30 by 30.
    EXPECT_EQ(intersect({120, 0, 800, 130}, region), (PixelBox{120, 100, 30, 30}));
    EXPECT_TRUE(intersect({150, 100, 10, 10}, region).empty());  // touching is not overlapping
}

}  // namespace
}  // namespace renderer
