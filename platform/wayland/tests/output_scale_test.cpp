#include "wayland/output_scale.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace wayland {
namespace {

TEST(BufferScale, LargestOfTheEnteredOutputsHeldToTheRange) {
    struct Case {
        std::vector<std::int32_t> outputs;
        int want;
    };
    const Case cases[] = {
        {{}, 1},         // not on any output yet
        {{1}, 1},        //
        {{2, 1}, 2},     // across two outputs: the sharper one
        {{1, 3, 2}, 3},  //
        {{0}, 1},        // nonsense from the compositor
        {{-4, 2}, 2},    //
        {{1000}, 8},     // absurd: held to the largest scale factor
        {{INT32_MIN, INT32_MAX}, 8},
    };
    for (const Case& c : cases)
        EXPECT_EQ(buffer_scale(c.outputs), c.want) << c.outputs.size();
}

TEST(FractionalScale, OneHundredTwentiethsToAFactor) {
    EXPECT_EQ(fractional_scale(0), std::nullopt);
    EXPECT_DOUBLE_EQ(*fractional_scale(120), 1.0);
    EXPECT_DOUBLE_EQ(*fractional_scale(180), 1.5);
    EXPECT_DOUBLE_EQ(*fractional_scale(150), 1.25);
    EXPECT_DOUBLE_EQ(*fractional_scale(1), 0.25);          // held to the smallest
    EXPECT_DOUBLE_EQ(*fractional_scale(UINT32_MAX), 8.0);  // and the largest
}

TEST(PhysicalSize, RoundsHalfAwayFromZeroWithinTheWindowLimit) {
    struct Case {
        runner::PixelSize logical;
        SurfaceScale scale;
        runner::PixelSize want;
    };
    const Case cases[] = {
        {{800, 600}, {1, {}}, {800, 600}},
        {{800, 600}, {2, {}}, {1600, 1200}},
        {{800, 600}, {2, 1.5}, {1200, 900}},  // the fractional scale wins where set
        {{801, 601}, {1, 1.5}, {1202, 902}},  // 1201.5 and 901.5 round up
        {{533, 400}, {1, 1.25}, {666, 500}},  // 666.25
        {{3, 3}, {1, 1.75}, {5, 5}},          // 5.25
        {{0, 0}, {1, {}}, {1, 1}},            // never nothing
        {{20000, 20000}, {2, {}}, {32767, 32767}},
    };
    for (const Case& c : cases) {
        const runner::PixelSize got = physical_size(c.logical, c.scale);
        EXPECT_EQ(got.width, c.want.width) << c.logical.width << " at " << c.scale.factor();
        EXPECT_EQ(got.height, c.want.height) << c.logical.height << " at " << c.scale.factor();
    }
}

TEST(MaxLogicalSide, TheLargestWhoseBufferStillFits) {
    for (const SurfaceScale scale :
         {SurfaceScale{1, {}}, SurfaceScale{2, {}}, SurfaceScale{3, {}}, SurfaceScale{1, 1.5},
          SurfaceScale{1, 0.25}, SurfaceScale{1, 7.99}}) {
        const std::uint32_t side = max_logical_side(scale);
        EXPECT_LE(physical_size({side, side}, scale).width, 32767u) << scale.factor();
        // One more would have to be clipped.
        EXPECT_GT(std::round((side + 1) * scale.factor()), 32767.0) << scale.factor();
    }
}

}  // namespace
}  // namespace wayland
