/*
 * Pins the arithmetic that shrinks a client area to fit a desktop area and centres a window in
 * one. Both tests are tables of plain numbers, so no monitor or window is involved. A failing row
 * prints its inputs, because all rows of a table share one expectation.
 */
#include "runner/window_placement.hpp"

#include <gtest/gtest.h>

namespace runner {
namespace {

// `frame` is the total the frame adds to each dimension: 1280 - 16 leaves 1264 for the client's
// width and 1024 - 39 leaves 985 for its height.
struct FitCase {
    PixelSize client, frame;
    DesktopArea area;
    PixelSize want;
};

TEST(WindowPlacement, FitShrinksOnlyWhatDoesNotFitAndKeepsAPixel) {
    const DesktopArea screen{{0, 0}, {1280, 1024}};
    const FitCase cases[] = {
        {{800, 600}, {16, 39}, screen, {800, 600}},                  // fits: unchanged
        {{2000, 600}, {16, 39}, screen, {1264, 600}},                // one side too wide
        {{2000, 2000}, {16, 39}, screen, {1264, 985}},               // both sides
        {{1264, 985}, {16, 39}, screen, {1264, 985}},                // exactly fits
        {{800, 600}, {16, 39}, {{0, 0}, {10, 20}}, {1, 1}},          // the frame alone is larger
        {{800, 600}, {0, 0}, {{-1280, 0}, {640, 480}}, {640, 480}},  // a monitor left of the first
    };
    for (const FitCase& c : cases) {
        const PixelSize got = fit_to_area(c.client, c.frame, c.area);
        EXPECT_EQ(got, c.want) << c.client.width << "x" << c.client.height << " in "
                               << c.area.size.width << "x" << c.area.size.height;
    }
}

struct CentreCase {
    DesktopArea area;
    PixelSize outer;
    PixelPosition want;
};

// The result is the area's origin plus half the spare room: 1920 + (1280 - 800) / 2 = 2160. An odd
// negative remainder rounds down: 1280 - 1281 = -1 gives -1, where integer division would give 0.
TEST(WindowPlacement, CentringSplitsTheSpareRoomEvenlyEvenWhenItIsNegative) {
    const CentreCase cases[] = {
        {{{0, 0}, {1280, 1024}}, {816, 639}, {232, 192}},
        {{{1920, 0}, {1280, 1024}}, {800, 600}, {2160, 212}},  // second monitor
        {{{-1280, -200}, {1280, 1024}}, {800, 600}, {-1040, 12}},
        {{{0, 0}, {1280, 1024}}, {1281, 1025}, {-1, -1}},  // one pixel too large
        {{{0, 0}, {1280, 1024}}, {2000, 1024}, {-360, 0}},
        {{{0, 0}, {1, 1}}, {0, 0}, {0, 0}},
    };
    for (const CentreCase& c : cases) {
        const PixelPosition got = centred_in(c.area, c.outer);
        EXPECT_EQ(got, c.want) << c.outer.width << "x" << c.outer.height << " at "
                               << c.area.origin.x << "," << c.area.origin.y;
    }
}

}  // namespace
}  // namespace runner
