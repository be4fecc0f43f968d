/*
 * Checks the arithmetic that carries a window's pixel size from one scale factor to another: each
 * side is multiplied by new_scale / old_scale and rounded to the nearest pixel. A true last
 * argument bypasses the conversion.
 */
#include "x11/scale_change.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace {

using runner::PixelSize;
using x11::size_after_scale_change;

TEST(ScaleChange, KeepsTheSizeInDeviceIndependentUnits) {
    struct Case {
        PixelSize from;
        double old_scale, new_scale;
        PixelSize to;
    };
    const Case cases[] = {
        {{800, 600}, 1.0, 1.5, {1200, 900}},
        {{1200, 900}, 1.5, 1.0, {800, 600}},
        {{800, 600}, 1.0, 2.0, {1600, 1200}},
        {{801, 601}, 1.0, 1.25, {1001, 751}},  // 1001.25 and 751.25 round down
        {{3, 1}, 2.0, 1.0, {2, 1}},            // 1.5 and 0.5 round away from zero
        {{800, 600}, 1.5, 1.5, {800, 600}},
        {{0, 0}, 1.0, 2.0, {0, 0}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(size_after_scale_change(c.from, c.old_scale, c.new_scale, false), c.to)
            << c.from.width << "x" << c.from.height << " " << c.old_scale << "->" << c.new_scale;
    }
}

TEST(ScaleChange, MaximisedOrFullScreenKeepsItsPixels) {
    EXPECT_EQ(size_after_scale_change({1280, 800}, 1.0, 1.5, true), (PixelSize{1280, 800}));
}

// Four times the width no longer fits in 32 bits and stays at the maximum instead of wrapping; the
// height is scaled independently, 10 * 4 = 40.
TEST(ScaleChange, ClampsToTheRangeOfAPixelCount) {
    constexpr std::uint32_t big = std::numeric_limits<std::uint32_t>::max();
    EXPECT_EQ(size_after_scale_change({big, 10}, 1.0, 4.0, false), (PixelSize{big, 40}));
}

// A zero old scale would divide by zero and a NaN would spread into the result.
TEST(ScaleChange, UnusableScalesChangeNothing) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(size_after_scale_change({800, 600}, 0.0, 1.5, false), (PixelSize{800, 600}));
    EXPECT_EQ(size_after_scale_change({800, 600}, 1.0, nan, false), (PixelSize{800, 600}));
}

}  // namespace
