#include "wayland/surface_sizing.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace wayland {
namespace {

using runner::PixelSize;

// One thing the compositor says of the scale.
struct Said {
    enum Kind { output, fractional, buffer } kind;
    std::int64_t value;  // the output's scale, 120ths, or the preferred buffer scale
};

void say(SurfaceSizing& sizing, const Said& said) {
    switch (said.kind) {
        case Said::output: {
            const std::int32_t scales[] = {static_cast<std::int32_t>(said.value)};
            sizing.entered_outputs(scales);
            break;
        }
        case Said::fractional:
            sizing.preferred_fractional(static_cast<std::uint32_t>(said.value));
            break;
        case Said::buffer:
            sizing.preferred_buffer_scale(static_cast<std::int32_t>(said.value));
            break;
    }
}

// What arrived before the first configure decides the first buffer: 800 x 600 pixels at the
// scale the window is shown at, whichever order the compositor said it in.
TEST(SurfaceSizing, FirstSizeIsThePixelsAtTheScaleSaidBeforeTheFirstConfigure) {
    struct Case {
        const char* what;
        int guess;  // the largest output's scale at set-up
        bool viewport;
        std::vector<Said> before;
        double factor;
        PixelSize logical, buffer;
    };
    const Case cases[] = {
        {"nothing: the guess", 1, true, {}, 1.0, {800, 600}, {800, 600}},
        {"nothing, an output at 2", 2, true, {}, 2.0, {400, 300}, {800, 600}},
        {"output scale only", 1, true, {{Said::output, 2}}, 2.0, {400, 300}, {800, 600}},
        {"fractional only: 1.5", 2, true, {{Said::fractional, 180}}, 1.5, {533, 400}, {800, 600}},
        {"fractional only: 1.25", 2, true, {{Said::fractional, 150}}, 1.25, {640, 480}, {800, 600}},
        {"output, then fractional",
         1,
         true,
         {{Said::output, 2}, {Said::fractional, 180}},
         1.5,
         {533, 400},
         {800, 600}},
        {"fractional, then output",
         1,
         true,
         {{Said::fractional, 180}, {Said::output, 2}},
         1.5,
         {533, 400},
         {800, 600}},
        {"fractional, then output at 1.75",
         2,
         true,
         {{Said::fractional, 210}, {Said::output, 2}},
         1.75,
         {457, 343},
         {800, 600}},
        {"preferred buffer scale", 1, true, {{Said::buffer, 3}}, 3.0, {267, 200}, {801, 600}},
        {"no viewport: the fractional cannot be shown",
         1,
         false,
         {{Said::fractional, 180}, {Said::output, 2}},
         2.0,
         {400, 300},
         {800, 600}},
        {"fractional withdrawn",
         1,
         true,
         {{Said::fractional, 180}, {Said::fractional, 0}},
         1.0,
         {800, 600},
         {800, 600}},
        // Nonsense, held to the range: 0 says nothing, 1/120 is the smallest scale, 8 the largest.
        {"fractional 0",
         1,
         true,
         {{Said::output, 2}, {Said::fractional, 0}},
         2.0,
         {400, 300},
         {800, 600}},
        {"fractional 1/120", 1, true, {{Said::fractional, 1}}, 0.25, {3200, 2400}, {800, 600}},
        {"fractional 8", 1, true, {{Said::fractional, 960}}, 8.0, {100, 75}, {800, 600}},
        {"fractional absurd",
         1,
         true,
         {{Said::fractional, UINT32_MAX}},
         8.0,
         {100, 75},
         {800, 600}},
        {"output scale absurd", 1, true, {{Said::output, INT32_MAX}}, 8.0, {100, 75}, {800, 600}},
        {"output scale negative", 2, true, {{Said::output, -3}}, 1.0, {800, 600}, {800, 600}},
    };
    for (const Case& c : cases) {
        SurfaceSizing sizing({800, 600}, c.guess, c.viewport);
        for (const Said& said : c.before)
            say(sizing, said);
        sizing.configured(0, 0, nullptr);
        EXPECT_DOUBLE_EQ(sizing.scale().factor(), c.factor) << c.what;
        EXPECT_EQ(sizing.logical(), c.logical) << c.what;
        EXPECT_EQ(sizing.physical(), c.buffer) << c.what;
    }
}

// Where the scale comes only after the first frame (sway sends `enter` once a buffer is on
// screen), and for every change after that, the logical size stays and the pixels follow.
TEST(SurfaceSizing, AfterTheFirstFrameAChangeKeepsTheLogicalSize) {
    SurfaceSizing sway({800, 600}, 1, true);
    sway.configured(0, 0, nullptr);
    sway.presented();
    say(sway, {Said::output, 2});
    EXPECT_EQ(sway.logical(), (PixelSize{800, 600}));
    EXPECT_EQ(sway.physical(), (PixelSize{1600, 1200}));

    SurfaceSizing kwin({800, 600}, 2, true);
    say(kwin, {Said::fractional, 180});
    kwin.configured(0, 0, nullptr);
    kwin.presented();
    say(kwin, {Said::output, 2});  // KWin's rounded-up integer scale changes nothing
    say(kwin, {Said::fractional, 150});
    EXPECT_EQ(kwin.logical(), (PixelSize{533, 400}));
    EXPECT_EQ(kwin.physical(), (PixelSize{666, 500}));  // 666.25
    say(kwin, {Said::fractional, 240});
    EXPECT_EQ(kwin.physical(), (PixelSize{1066, 800}));
}

// A size the compositor names is the window's, before the first frame too.
TEST(SurfaceSizing, AConfiguredSizeIsKeptAcrossScales) {
    SurfaceSizing sizing({800, 600}, 1, true);
    say(sizing, {Said::fractional, 180});
    sizing.configured(1000, 700, nullptr);
    EXPECT_EQ(sizing.physical(), (PixelSize{1500, 1050}));
    say(sizing, {Said::fractional, 120});
    EXPECT_EQ(sizing.logical(), (PixelSize{1000, 700}));
    EXPECT_EQ(sizing.physical(), (PixelSize{1000, 700}));

    const ToplevelLimits limits{{0, 0}, {900, 650}};
    sizing.configured(2000, 2000, &limits);
    EXPECT_EQ(sizing.logical(), (PixelSize{900, 650}));
}

// The pointer's surface-local position lands on the buffer's pixel under it, at the scale the
// buffer is drawn at: fractional where a viewport shows it, else the outputs' integer scale.
TEST(SurfaceSizing, APointerPositionIsInTheBuffersPixels) {
    using runner::PixelPosition;
    struct Case {
        const char* what;
        bool viewport;
        std::vector<Said> said;
        double x, y;
        PixelPosition pixels;
    };
    const Case cases[] = {
        {"no scale said", true, {}, 10.25, 3.0, {10, 3}},
        {"fractional 1.5", true, {{Said::fractional, 180}}, 10.25, 3.0, {15, 4}},
        {"no viewport: the output's 2",
         false,
         {{Said::output, 2}, {Said::fractional, 180}},
         10.25,
         3.0,
         {20, 6}},
        {"just left of the surface", true, {{Said::fractional, 180}}, -0.5, 0.0, {-1, 0}},
    };
    for (const Case& c : cases) {
        SurfaceSizing sizing({800, 600}, 1, c.viewport);
        for (const Said& s : c.said)
            say(sizing, s);
        EXPECT_EQ(sizing.pixels_at(c.x, c.y), c.pixels) << c.what;
    }
}

// A compositor that changes the scale every frame, before and after the first frame: the window
// neither grows nor shrinks, and coming back to a scale gives back the size it had there.
TEST(SurfaceSizing, AScaleThatFlapsEveryFrameLeavesTheSizeWhereItWas) {
    const std::vector<Said> flaps = {
        {Said::fractional, 150},  {Said::output, 1},       {Said::fractional, 0},
        {Said::output, 3},        {Said::fractional, 181}, {Said::fractional, 1},
        {Said::fractional, 9999}, {Said::output, 2},       {Said::fractional, 180}};
    SurfaceSizing sizing({800, 600}, 2, true);
    for (int round = 0; round < 200; ++round) {
        for (const Said& said : flaps)
            say(sizing, said);
    }
    sizing.configured(0, 0, nullptr);
    EXPECT_EQ(sizing.logical(), (PixelSize{533, 400}));
    EXPECT_EQ(sizing.physical(), (PixelSize{800, 600}));

    sizing.presented();
    for (int round = 0; round < 200; ++round) {
        for (const Said& said : flaps) {
            say(sizing, said);
            sizing.configured(0, 0, nullptr);  // each answered by a frame
        }
        ASSERT_EQ(sizing.logical(), (PixelSize{533, 400})) << round;
        ASSERT_EQ(sizing.physical(), (PixelSize{800, 600})) << round;
    }
}

}  // namespace
}  // namespace wayland
