// The rectangle a partial present names: cut to the surface and flipped to GL's lower-left origin,
// with one pixel standing for "nothing", since the present calls read no rectangle as all of it.
#include <gtest/gtest.h>

#include "runner/swap_rect.hpp"

namespace runner {
namespace {

TEST(SwapRect, CutToTheSurfaceAndFlipped) {
    struct Case {
        const char* what;
        toolkit::PixelRect changed;
        int x, y, width, height;
    };
    const PixelSize surface{800, 600};
    const Case cases[] = {
        {"the spinner's square", {350, 250, 450, 350}, 350, 250, 100, 100},
        {"a top strip lands at the bottom of GL's window", {0, 0, 800, 10}, 0, 590, 800, 10},
        {"everything", toolkit::PixelRect::everything(), 0, 0, 800, 600},
        {"reaching past the edges", {-20, 590, 30, 700}, 0, 0, 30, 10},
        {"nothing", {}, 0, 0, 1, 1},
        {"wholly outside", {900, 0, 1000, 10}, 0, 0, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const SwapRect r = swap_rect(c.changed, surface);
        EXPECT_EQ(r.x, c.x);
        EXPECT_EQ(r.y, c.y);
        EXPECT_EQ(r.width, c.width);
        EXPECT_EQ(r.height, c.height);
    }
}

}  // namespace
}  // namespace runner
