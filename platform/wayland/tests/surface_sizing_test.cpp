#include "wayland/surface_sizing.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <string>
#include <vector>

namespace wayland {
namespace {

using runner::PixelSize;

// One thing the compositor says, or the window does.
struct Step {
    enum Kind { output, fractional, buffer, configure, frame } kind;
    std::int64_t a = 0;  // the output's scale (0: on none), 120ths, the buffer scale, the width
    std::int64_t b = 0;  // the height
};
constexpr Step frame{Step::frame};
constexpr Step first_configure{Step::configure, 0, 0};

const ToplevelLimits no_limits{};

void take(SurfaceSizing& sizing, const Step& step) {
    switch (step.kind) {
        case Step::output: {
            const std::int32_t scales[] = {static_cast<std::int32_t>(step.a)};
            sizing.entered_outputs(std::span(scales, step.a != 0 ? 1 : 0));
            break;
        }
        case Step::fractional:
            sizing.preferred_fractional(static_cast<std::uint32_t>(step.a));
            break;
        case Step::buffer:
            sizing.preferred_buffer_scale(static_cast<std::int32_t>(step.a));
            break;
        case Step::configure:
            sizing.configured(static_cast<std::int32_t>(step.a), static_cast<std::int32_t>(step.b),
                              &no_limits);
            break;
        case Step::frame:
            sizing.presented();
            break;
    }
}

std::string named(const Step& step) {
    const char* names[] = {"output ", "fractional ", "buffer ", "configure ", "frame"};
    std::string name = names[step.kind];
    if (step.kind != Step::frame) name += std::to_string(step.a);
    if (step.kind == Step::configure) {
        // Workaround(GCC): GCC 12 at -O3 warns of an overlapping copy (-Wrestrict) in
        // "x" + std::string, a false positive; appending in two steps says the same.
        name += 'x';
        name += std::to_string(step.b);
    }
    return name;
}

// What a compositor says around the window's first frames, and where the window must end.
struct Compositor {
    const char* what;
    int guess;  // the largest output's scale at set-up
    bool fractional;
    std::vector<Step> says;
    PixelSize logical, buffer;
};

// Calls `check` with every order of `steps`, each step once, and a name for that order.
template <typename Check>
void in_every_order(const std::vector<Step>& steps, const Check& check) {
    std::vector<std::size_t> order(steps.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    do {
        std::vector<Step> ordered;
        std::string name;
        for (const std::size_t i : order) {
            ordered.push_back(steps[i]);
            name += named(steps[i]) + ", ";
        }
        check(ordered, name);
    } while (std::next_permutation(order.begin(), order.end()));
}

// The configure, the scales and the first frame in every order: the window ends at 800 x 600
// pixels at the scale the compositor gave, never at the guess, one frame after the compositor
// said it at the latest.
TEST(SurfaceSizing, InEveryOrderTheWindowEndsAtItsPixelsAtTheCompositorsScale) {
    const Compositor compositors[] = {
        // sway 1.10 at 1.5: wl_output.scale 2; the preferred scales come after the first buffer.
        {"sway 1.10 at 1.5",
         2,
         true,
         {first_configure, frame, {Step::fractional, 180}, {Step::buffer, 2}, {Step::output, 2}},
         {533, 400},
         {800, 600}},
        // A laptop at 2 beside a monitor at 1, the window opening on the monitor.
        {"sway 1.10, on the output at 1 of 1 and 2",
         2,
         true,
         {first_configure, frame, {Step::fractional, 120}, {Step::buffer, 1}, {Step::output, 1}},
         {800, 600},
         {800, 600}},
        {"KWin 6 at 1.75",
         2,
         true,
         {first_configure, frame, {Step::fractional, 210}, {Step::buffer, 2}, {Step::output, 2}},
         {457, 343},
         {800, 600}},
        // sway 1.7: no fractional scales, no wl_surface 6.
        {"sway 1.7, on the output at 1 of 1 and 2",
         2,
         false,
         {first_configure, frame, {Step::output, 1}},
         {800, 600},
         {800, 600}},
        {"integer scales with wl_surface 6",
         1,
         false,
         {first_configure, frame, {Step::buffer, 2}, {Step::output, 2}},
         {400, 300},
         {800, 600}},
        // A fractional scale of 0 says nothing: the integer one is the compositor's word.
        {"a preferred fractional scale of 0",
         1,
         true,
         {first_configure, frame, {Step::fractional, 0}, {Step::output, 2}},
         {400, 300},
         {800, 600}},
    };
    for (const Compositor& c : compositors) {
        in_every_order(c.says, [&c](const std::vector<Step>& steps, const std::string& order) {
            SurfaceSizing sizing({800, 600}, c.guess, c.fractional);
            for (const Step& step : steps)
                take(sizing, step);
            take(sizing, frame);  // the frame after the last word
            EXPECT_EQ(sizing.logical(), c.logical) << c.what << ": " << order;
            EXPECT_EQ(sizing.physical(), c.buffer) << c.what << ": " << order;
            // Settled: the scale said once more, or the outputs entered again, change nothing.
            for (const Step& step : c.says)
                if (step.kind != Step::frame && step.kind != Step::configure) take(sizing, step);
            EXPECT_EQ(sizing.physical(), c.buffer) << c.what << ": " << order << " again";
        });
    }
}

// A size the user or the compositor sets is the window's, whenever it comes: a scale said
// before or after it keeps it.
TEST(SurfaceSizing, InEveryOrderASizeSetIsKept) {
    const std::vector<Step> says = {first_configure,         frame,
                                    {Step::fractional, 180}, {Step::buffer, 2},
                                    {Step::output, 2},       {Step::configure, 1000, 700}};
    in_every_order(says, [](const std::vector<Step>& steps, const std::string& order) {
        SurfaceSizing sizing({800, 600}, 2, true);
        for (const Step& step : steps)
            take(sizing, step);
        EXPECT_EQ(sizing.logical(), (PixelSize{1000, 700})) << order;
        EXPECT_EQ(sizing.physical(), (PixelSize{1500, 1050})) << order;
    });

    // Maximised or full screen, the compositor's size is final before the scale is known too.
    SurfaceSizing maximised({800, 600}, 2, true);
    maximised.configured(1280, 990, nullptr);
    take(maximised, {Step::fractional, 150});
    EXPECT_EQ(maximised.logical(), (PixelSize{1280, 990}));
    // Held within the settings' limits otherwise.
    const ToplevelLimits limits{{0, 0}, {900, 650}};
    maximised.configured(2000, 2000, &limits);
    EXPECT_EQ(maximised.logical(), (PixelSize{900, 650}));
}

struct Sequence {
    const char* what;
    int guess;
    bool fractional;
    std::vector<Step> steps;
    PixelSize logical, buffer;
};

void expect_each(const Sequence* begin, const Sequence* end) {
    for (const Sequence* s = begin; s != end; ++s) {
        SurfaceSizing sizing({800, 600}, s->guess, s->fractional);
        for (const Step& step : s->steps)
            take(sizing, step);
        EXPECT_EQ(sizing.logical(), s->logical) << s->what;
        EXPECT_EQ(sizing.physical(), s->buffer) << s->what;
    }
}

// The compositors' own orders, as their protocol logs show them. sway answers each buffer with
// a configure of its size, which may arrive after the window has moved on to the next size: an
// answer to a frame, not a size chosen. A size the compositor names once it has caught up is a
// choice again.
TEST(SurfaceSizing, AConfigureAnsweringAnOlderFrameIsNoSizeSet) {
    const Sequence sequences[] = {
        {"sway 1.10 at 1.5",
         2,
         true,
         {first_configure,
          frame,
          {Step::fractional, 180},
          frame,
          {Step::buffer, 2},
          {Step::configure, 400, 300},
          frame,
          {Step::output, 2}},
         {533, 400},
         {800, 600}},
        {"sway 1.10 at 1.5, the user then resizes to the first frame's size",
         2,
         true,
         {first_configure,
          frame,
          {Step::fractional, 180},
          frame,
          {Step::configure, 400, 300},
          {Step::configure, 533, 400},
          {Step::configure, 400, 300}},
         {400, 300},
         {600, 450}},
        {"sway 1.7 on the output at 1 of 1 and 2",
         2,
         false,
         {first_configure,
          frame,
          {Step::configure, 400, 300},
          {Step::output, 1},
          frame,
          {Step::configure, 800, 600}},
         {800, 600},
         {800, 600}},
        {"sway 1.7, the user then resizes to the first frame's size",
         2,
         false,
         {first_configure,
          frame,
          {Step::configure, 400, 300},
          {Step::output, 1},
          frame,
          {Step::configure, 800, 600},
          {Step::configure, 400, 300}},
         {400, 300},
         {400, 300}},
        // KWin 6 at 1 and 2: the surface enters both outputs and leaves one, in one burst.
        {"KWin 6 on the output at 1 of 1 and 2",
         2,
         true,
         {{Step::fractional, 120},
          {Step::buffer, 1},
          first_configure,
          frame,
          {Step::output, 1},
          {Step::output, 2},
          {Step::output, 1},
          {Step::configure, 800, 600}},
         {800, 600},
         {800, 600}},
    };
    expect_each(std::begin(sequences), std::end(sequences));
}

// Once the window's size is settled, moving it between outputs keeps its logical size and
// changes its pixels, there and back.
TEST(SurfaceSizing, ASettledWindowKeepsItsLogicalSizeOnEveryOutput) {
    const Sequence sequences[] = {
        {"sway 1.7 from 1 to 2",
         1,
         false,
         {first_configure, {Step::output, 1}, frame, {Step::output, 2}},
         {800, 600},
         {1600, 1200}},
        {"sway 1.7 from 1 to 2 and back",
         1,
         false,
         {first_configure, {Step::output, 1}, frame, {Step::output, 2}, frame, {Step::output, 1}},
         {800, 600},
         {800, 600}},
        {"from 1.5 to 1.25, the rounded-up integer scale saying nothing",
         2,
         true,
         {{Step::fractional, 180},
          first_configure,
          frame,
          {Step::output, 2},
          {Step::fractional, 150}},
         {533, 400},
         {666, 500}},  // 666.25
        {"from 1.5 to 2",
         2,
         true,
         {{Step::fractional, 180}, first_configure, frame, {Step::fractional, 240}},
         {533, 400},
         {1066, 800}},
        // Leaving every output keeps the scale it had.
        {"on no output",
         1,
         false,
         {{Step::output, 2}, frame, {Step::output, 0}},
         {400, 300},
         {800, 600}},
    };
    expect_each(std::begin(sequences), std::end(sequences));
}

// What arrives before the first frame decides the first buffer, nonsense held to the range.
TEST(SurfaceSizing, TheFirstBufferIsThePixelsAtTheScaleSaidSoFar) {
    const Sequence sequences[] = {
        {"nothing: the guess", 1, true, {first_configure}, {800, 600}, {800, 600}},
        {"nothing, an output at 2", 2, true, {first_configure}, {400, 300}, {800, 600}},
        {"fractional 1.25", 2, true, {{Step::fractional, 150}}, {640, 480}, {800, 600}},
        {"fractional 1.75, then the output's 2",
         2,
         true,
         {{Step::fractional, 210}, {Step::output, 2}},
         {457, 343},
         {800, 600}},
        {"preferred buffer scale 3", 1, true, {{Step::buffer, 3}}, {267, 200}, {801, 600}},
        {"no fractional scales: only the output's",
         1,
         false,
         {{Step::fractional, 180}, {Step::output, 2}},
         {400, 300},
         {800, 600}},
        {"fractional withdrawn",
         1,
         true,
         {{Step::fractional, 180}, {Step::fractional, 0}},
         {800, 600},
         {800, 600}},
        // 0 says nothing; 1/120 is the smallest scale, 8 the largest.
        {"fractional 1/120", 1, true, {{Step::fractional, 1}}, {3200, 2400}, {800, 600}},
        {"fractional 8", 1, true, {{Step::fractional, 960}}, {100, 75}, {800, 600}},
        {"fractional absurd", 1, true, {{Step::fractional, UINT32_MAX}}, {100, 75}, {800, 600}},
        {"output scale absurd", 1, true, {{Step::output, INT32_MAX}}, {100, 75}, {800, 600}},
        {"output scale negative", 2, true, {{Step::output, -3}}, {800, 600}, {800, 600}},
        {"buffer scale negative",
         2,
         false,
         {{Step::buffer, -3}, {Step::output, 1}},
         {800, 600},
         {800, 600}},
    };
    expect_each(std::begin(sequences), std::end(sequences));
}

// The pointer's surface-local position lands on the buffer's pixel under it, at the scale the
// buffer is drawn at: fractional where a viewport shows it, else the outputs' integer scale.
TEST(SurfaceSizing, APointerPositionIsInTheBuffersPixels) {
    using runner::PixelPosition;
    struct Case {
        const char* what;
        bool fractional;
        std::vector<Step> said;
        double x, y;
        PixelPosition pixels;
    };
    const Case cases[] = {
        {"no scale said", true, {}, 10.25, 3.0, {10, 3}},
        {"fractional 1.5", true, {{Step::fractional, 180}}, 10.25, 3.0, {15, 4}},
        {"no fractional scales: the output's 2",
         false,
         {{Step::output, 2}, {Step::fractional, 180}},
         10.25,
         3.0,
         {20, 6}},
        {"just left of the surface", true, {{Step::fractional, 180}}, -0.5, 0.0, {-1, 0}},
    };
    for (const Case& c : cases) {
        SurfaceSizing sizing({800, 600}, 1, c.fractional);
        for (const Step& s : c.said)
            take(sizing, s);
        EXPECT_EQ(sizing.pixels_at(c.x, c.y), c.pixels) << c.what;
    }
}

// A compositor that changes the scale, or moves the surface between outputs, in bursts before
// and after the first frame: the window neither grows nor shrinks, and coming back to a scale
// gives back the size it had there.
TEST(SurfaceSizing, ScalesAndOutputsInBurstsLeaveTheSizeWhereItWas) {
    const std::vector<Step> burst = {
        {Step::fractional, 150}, {Step::output, 1},        {Step::fractional, 0},
        {Step::output, 3},       {Step::fractional, 181},  {Step::fractional, 1},
        {Step::output, 0},       {Step::fractional, 9999}, {Step::buffer, 2},
        {Step::output, 2},       {Step::buffer, 1},        {Step::fractional, 180}};
    SurfaceSizing sizing({800, 600}, 2, true);
    for (int round = 0; round < 200; ++round) {
        for (const Step& step : burst)
            take(sizing, step);
    }
    take(sizing, first_configure);
    take(sizing, frame);
    EXPECT_EQ(sizing.logical(), (PixelSize{533, 400}));
    EXPECT_EQ(sizing.physical(), (PixelSize{800, 600}));

    for (int round = 0; round < 200; ++round) {
        for (const Step& step : burst) {
            take(sizing, step);
            // Each answered by a frame, and by the compositor naming the size it was given.
            take(sizing, frame);
            take(sizing, {Step::configure, sizing.logical().width, sizing.logical().height});
        }
        ASSERT_EQ(sizing.logical(), (PixelSize{533, 400})) << round;
        ASSERT_EQ(sizing.physical(), (PixelSize{800, 600})) << round;
    }

    // Integer scales only: outputs entered and left in a burst.
    SurfaceSizing integer({800, 600}, 2, false);
    take(integer, first_configure);
    take(integer, frame);
    for (int round = 0; round < 200; ++round) {
        for (const std::int64_t scale : {1, 2, 0, 3, 1}) {
            take(integer, {Step::output, scale});
            take(integer, frame);
        }
        ASSERT_EQ(integer.logical(), (PixelSize{800, 600})) << round;
        ASSERT_EQ(integer.physical(), (PixelSize{800, 600})) << round;
    }
}

}  // namespace
}  // namespace wayland
