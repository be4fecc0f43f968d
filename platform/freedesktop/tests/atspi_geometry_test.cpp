#include "freedesktop/atspi_geometry.hpp"

#include <gtest/gtest.h>

#include "toolkit/testing/view_access_tree.hpp"

namespace {

using freedesktop::AtspiExtents;
using freedesktop::CoordType;
using toolkit::AccessRect;

using toolkit::testing::spinner_id;
using toolkit::testing::view_access_tree;

// The rectangle itself is the toolkit's rule; AT-SPI adds whole pixels and its coordinate types.
TEST(AtspiGeometry, CornersRoundedToWholePixels) {
    struct Case {
        float ppp;
        AccessRect slot;
        AtspiExtents pixels;
    };
    const Case cases[] = {
        {1.5f, {8, 8, 792, 592}, {12, 12, 1176, 876}},
        {1.1f, {8, 8, 719.27, 537.45}, {9, 9, 782, 582}},
        {2.0f, {8.25, 8.25, 100.25, 50.75}, {17, 17, 184, 85}},  // corners rounded, not sizes
    };
    for (const Case& c : cases) {
        EXPECT_EQ(freedesktop::client_rect_of(view_access_tree(c.ppp, c.slot), spinner_id),
                  c.pixels)
            << c.ppp;
    }
    EXPECT_EQ(freedesktop::client_rect_of(view_access_tree(1.0f, {8, 8, 792, 592}), 999),
              AtspiExtents{});
}

TEST(AtspiGeometry, CoordinateTypes) {
    const AtspiExtents client{12, 12, 1176, 876};
    const freedesktop::ScreenPoint origin{100, 50};
    EXPECT_EQ(freedesktop::in_coords(client, CoordType::screen, origin),
              (AtspiExtents{112, 62, 1176, 876}));
    EXPECT_EQ(freedesktop::in_coords(client, CoordType::window, origin), client);
    EXPECT_EQ(freedesktop::in_coords(client, CoordType::parent, origin), client);
    // A window system that tells no position: every kind stays relative to the client area.
    EXPECT_EQ(freedesktop::in_coords(client, CoordType::screen, std::nullopt), client);
}

}  // namespace
