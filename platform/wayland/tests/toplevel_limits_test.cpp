/*
 * Table tests for the two steps that keep a window inside its settings: pixel limits turned into
 * logical ones at a scale, then a logical size held within such limits. The second table writes
 * its limits out by hand instead of taking them from the first step, so a rounding error there
 * cannot hide or cause a failure here. Both tables name the failing case in the message.
 */
#include "wayland/toplevel_limits.hpp"

#include <gtest/gtest.h>

#include <optional>

namespace wayland {
namespace {

TEST(ToplevelLimits, SettingsPixelsBecomeLogicalLimitsThatKeepThePixelsWithin) {
    using Size = std::optional<runner::PixelSize>;
    struct Case {
        const char* what;
        Size min, max;
        bool resizable;
        SurfaceScale scale;
        ToplevelLimits want;
    };
    // Only the row that is not resizable takes its result from this size; the others follow from
    // min, max and scale.
    const runner::PixelSize logical{400, 300};
    // At 2, a minimum of 201 is 100.5 and becomes 101, while a maximum of 641 is 320.5 and becomes
    // 320. A limit of 3 for both gives 2 and 1, and the maximum is lifted to 2.
    const Case cases[] = {
        {"none", {}, {}, true, {1, {}}, {{0, 0}, {0, 0}}},
        {"both at 1", {{200, 150}}, {{640, 480}}, true, {1, {}}, {{200, 150}, {640, 480}}},
        {"halved at 2", {{200, 150}}, {{640, 480}}, true, {2, {}}, {{100, 75}, {320, 240}}},
        {"min up, max down at 2",
         {{201, 151}},
         {{641, 481}},
         true,
         {2, {}},
         {{101, 76}, {320, 240}}},
        {"exact at 1.5", {{300, 150}}, {{600, 450}}, true, {1, 1.5}, {{200, 100}, {400, 300}}},
        {"min only", {{200, 150}}, {}, true, {1, {}}, {{200, 150}, {0, 0}}},
        {"a zero side is no limit", {{0, 150}}, {}, true, {1, {}}, {{0, 150}, {0, 0}}},
        {"max below min after rounding", {{3, 3}}, {{3, 3}}, true, {2, {}}, {{2, 2}, {2, 2}}},
        {"max of 1 at 2 stays 1", {}, {{1, 1}}, true, {2, {}}, {{0, 0}, {1, 1}}},
        {"absurd max held", {}, {{32767, 32767}}, true, {4, {}}, {{0, 0}, {8191, 8191}}},
        {"fixed size wins", {{200, 150}}, {{640, 480}}, false, {2, {}}, {logical, logical}},
    };
    for (const Case& c : cases) {
        runner::WindowAttributes a;
        a.min_inner_size = c.min;
        a.max_inner_size = c.max;
        a.resizable = c.resizable;
        const ToplevelLimits got = toplevel_limits(a, logical, c.scale);
        EXPECT_EQ(got, c.want) << c.what << ": min " << got.min.width << "x" << got.min.height
                               << ", max " << got.max.width << "x" << got.max.height;
    }
}

TEST(ToplevelLimits, AConfiguredSizeIsHeldWithin) {
    struct Case {
        runner::PixelSize size;
        ToplevelLimits limits;
        runner::PixelSize want;
    };
    // Width and height are held separately: 300 x 2000 keeps its width and loses height only.
    const Case cases[] = {
        {{100, 100}, {{200, 150}, {640, 480}}, {200, 150}},
        {{2000, 2000}, {{200, 150}, {640, 480}}, {640, 480}},
        {{300, 2000}, {{200, 150}, {640, 480}}, {300, 480}},
        {{5, 9000}, {{0, 0}, {0, 0}}, {5, 9000}},   // no limits
        {{5, 9000}, {{0, 10}, {0, 0}}, {5, 9000}},  // one side's minimum only
    };
    for (const Case& c : cases) {
        const runner::PixelSize got = within_limits(c.size, c.limits);
        EXPECT_EQ(got, c.want) << c.size.width << "x" << c.size.height << " gave " << got.width
                               << "x" << got.height;
    }
}

}  // namespace
}  // namespace wayland
