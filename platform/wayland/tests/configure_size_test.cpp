#include "wayland/configure_size.hpp"

#include <gtest/gtest.h>

namespace wayland {
namespace {

TEST(SizeAfterConfigure, ObeysTheCompositorAndKeepsWhatItLeavesToUs) {
    struct Case {
        std::int32_t width, height;
        SurfaceScale scale;
        runner::PixelSize want;
    };
    const runner::PixelSize current{800, 600};
    const Case cases[] = {
        {640, 480, {1, {}}, {640, 480}},                  // a resize
        {0, 0, {1, {}}, {800, 600}},                      // "choose": keep ours
        {1024, 0, {1, {}}, {1024, 600}},                  // one side chosen, the other ours
        {-5, -1, {1, {}}, {800, 600}},                    // nonsense says nothing
        {1, 1, {1, {}}, {1, 1}},                          //
        {INT32_MAX, INT32_MAX, {1, {}}, {32767, 32767}},  // absurd: clamped like any size
        {INT32_MAX, 300, {2, {}}, {16383, 300}},          // so that the buffer still fits
        {100000, 100000, {1, 1.5}, {21844, 21844}},
    };
    for (const Case& c : cases) {
        const runner::PixelSize got = size_after_configure(c.width, c.height, current, c.scale);
        EXPECT_EQ(got, c.want) << c.width << "x" << c.height << " at " << c.scale.factor()
                               << " gave " << got.width << "x" << got.height;
    }
}

}  // namespace
}  // namespace wayland
