#include "runner/scale_rounding.hpp"

#include <gtest/gtest.h>

#include <limits>

#include "runner/limits.hpp"

namespace {

using runner::PixelSize;

constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double inf = std::numeric_limits<double>::infinity();

// A window of 800 x 600 pixels shown at each scale: the nearest whole logical size, and the
// buffer that covers it one to one. Where no whole logical size covers exactly 800 pixels (2.25,
// 3, 143/120), the buffer is the nearest one that does.
TEST(ScaleRounding, WindowOfEightHundredBySixHundredAtEachScale) {
    struct Case {
        double scale;
        PixelSize logical, buffer;
    };
    const Case cases[] = {
        {1.0, {800, 600}, {800, 600}},         {1.25, {640, 480}, {800, 600}},
        {1.5, {533, 400}, {800, 600}},  // 533.33; 799.5 rounds up
        {1.75, {457, 343}, {800, 600}},        {2.0, {400, 300}, {800, 600}},
        {2.25, {356, 267}, {801, 601}},  // 355.56 and 266.67
        {3.0, {267, 200}, {801, 600}},         {127.0 / 120, {756, 567}, {800, 600}},
        {138.0 / 120, {696, 522}, {800, 600}},  // 1.15: no exact binary fraction
        {143.0 / 120, {671, 503}, {800, 599}},  // 503.497 rounds down, so the buffer does too
        {173.0 / 120, {555, 416}, {800, 600}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(runner::logical_size({800, 600}, c.scale), c.logical) << c.scale;
        EXPECT_EQ(runner::pixel_size(c.logical, c.scale), c.buffer) << c.scale;
    }
}

// Exact halves go away from zero, including those that a scale in 120ths misses by a hair in
// binary (50 x 1.15 is 57.4999... as a double).
TEST(ScaleRounding, HalvesGoAwayFromZeroEvenWhereTheDoubleFallsShort) {
    struct Case {
        PixelSize logical;
        double scale;
        PixelSize pixels;
    };
    const Case cases[] = {
        {{533, 1}, 1.5, {800, 2}},            // 799.5, 1.5
        {{50, 90}, 138.0 / 120, {58, 104}},   // 57.5, 103.5
        {{100, 30}, 123.0 / 120, {103, 31}},  // 102.5, 30.75
        {{3, 3}, 1.75, {5, 5}},               // 5.25
    };
    for (const Case& c : cases)
        EXPECT_EQ(runner::pixel_size(c.logical, c.scale), c.pixels) << c.scale;
    EXPECT_EQ(runner::logical_size({3, 1}, 2.0), (PixelSize{2, 1}));  // 1.5, 0.5
}

TEST(ScaleRounding, NeverNothingNeverMoreThanTheWindowSystemHolds) {
    EXPECT_EQ(runner::whole_side(0.0), 1u);
    EXPECT_EQ(runner::whole_side(0.49), 1u);
    EXPECT_EQ(runner::whole_side(-5.0), 1u);
    EXPECT_EQ(runner::whole_side(nan), 1u);
    EXPECT_EQ(runner::whole_side(1e300), 32767u);
    EXPECT_EQ(runner::pixel_size({20000, 20000}, 2.0), (PixelSize{32767, 32767}));
    EXPECT_EQ(runner::logical_size({800, 600}, 100.0), (PixelSize{100, 75}));  // held to 8
    EXPECT_EQ(runner::logical_size({800, 600}, 0.0), (PixelSize{800, 600}));   // says nothing: 1
    EXPECT_EQ(runner::logical_size({800, 600}, nan), (PixelSize{800, 600}));
}

TEST(ScaleRounding, ScaleChangeKeepsTheSizeInDeviceIndependentUnits) {
    struct Case {
        PixelSize from;
        double old_scale, new_scale;
        PixelSize to;
    };
    const Case cases[] = {
        {{800, 600}, 1.0, 1.5, {1200, 900}},
        {{1200, 900}, 1.5, 1.0, {800, 600}},
        {{801, 601}, 1.0, 1.25, {1001, 751}},  // 1001.25 and 751.25 round down
        {{2, 6}, 1.0, 1.25, {3, 8}},           // 2.5 and 7.5 round away from zero
        {{3, 1}, 2.0, 1.0, {2, 1}},            // 1.5 and 0.5 round away from zero
        {{800, 600}, 1.5, 1.5, {800, 600}},
        {{1, 1}, 8.0, 0.25, {1, 1}},  // rounds to 0: a window never vanishes
        {{0, 0}, 1.0, 2.0, {1, 1}},
        {{800, 600}, 1.0, 100.0, {32767, 32767}},  // never beyond what X11 and Windows hold
        {{32767, 10}, 1.0, 4.0, {32767, 40}},
        // Unusable scales change nothing.
        {{800, 600}, 0.0, 1.5, {800, 600}},
        {{800, 600}, 1.0, nan, {800, 600}},
        {{800, 600}, inf, 1.0, {800, 600}},
        {{800, 600}, 1.0, -2.0, {800, 600}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(runner::size_after_scale_change(c.from, c.old_scale, c.new_scale, false), c.to)
            << c.from.width << "x" << c.from.height << " " << c.old_scale << "->" << c.new_scale;
    }
    // Maximised or full screen: the pixels stay, the size in points changes instead.
    EXPECT_EQ(runner::size_after_scale_change({1280, 800}, 1.0, 1.5, true), (PixelSize{1280, 800}));
}

// Maximised or full screen: the pixels stay, the size in points changes instead.
TEST(ScaleRounding, AMaximisedOrFullScreenWindowKeepsItsPixelsAcrossAScaleChange) {
    struct Case {
        bool maximized, fullscreen;
        PixelSize to;
    };
    const Case cases[] = {
        {false, false, {1920, 1200}},
        {true, false, {1280, 800}},
        {false, true, {1280, 800}},
        {true, true, {1280, 800}},
    };
    for (const Case& c : cases) {
        const bool keep = runner::keeps_pixels_on_scale_change(c.maximized, c.fullscreen);
        EXPECT_EQ(runner::size_after_scale_change({1280, 800}, 1.0, 1.5, keep), c.to)
            << c.maximized << c.fullscreen;
    }
}

TEST(ScaleRounding, ThereAndBackAgainGivesTheOriginalSize) {
    const double scales[] = {0.25, 0.75, 1.0, 1.25, 1.5, 1.75, 2.0, 3.0, 8.0};
    const PixelSize sizes[] = {{800, 600}, {1024, 768}, {333, 77}, {1, 1}};
    for (double a : scales)
        for (double b : scales)
            for (PixelSize s : sizes) {
                // Only sizes that fit at both scales can come back exactly.
                if (s.width * b / a > runner::limits::max_window_side || s.width * b / a < 1 ||
                    s.height * b / a < 1)
                    continue;
                const PixelSize there = runner::size_after_scale_change(s, a, b, false);
                if (b < a) continue;  // shrinking loses pixels that growing cannot bring back
                EXPECT_EQ(runner::size_after_scale_change(there, b, a, false), s)
                    << s.width << "x" << s.height << " " << a << "->" << b << "->" << a;
            }
}

}  // namespace
