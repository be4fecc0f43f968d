// What a present of the program's own still has to hand the server: every change since the last
// one, cut to the picture, and all of it after a new size.
#include "freedesktop/own_present.hpp"

#include <gtest/gtest.h>

namespace freedesktop {
namespace {

using toolkit::PixelRect;

TEST(UnshownChange, KeepsEveryChangeUntilTakenAndAllOfANewSize) {
    UnshownChange unshown;
    unshown.resize({800, 600});
    EXPECT_EQ(unshown.take(), (PixelRect{0, 0, 800, 600}));
    EXPECT_TRUE(unshown.take().empty());

    // A present put off keeps its change for the next, which hands over both.
    unshown.add({10, 10, 20, 20});
    unshown.add({});
    unshown.add({300, 200, 310, 250});
    EXPECT_EQ(unshown.rect(), (PixelRect{10, 10, 310, 250}));
    EXPECT_EQ(unshown.take(), (PixelRect{10, 10, 310, 250}));

    // Cut to the picture: what lies outside it is no pixel of it.
    unshown.add(PixelRect::everything());
    EXPECT_EQ(unshown.take(), (PixelRect{0, 0, 800, 600}));
    unshown.add({790, -5, 900, 3});
    EXPECT_EQ(unshown.take(), (PixelRect{790, 0, 800, 3}));
    unshown.add({900, 700, 950, 750});
    EXPECT_TRUE(unshown.take().empty());

    // The same size again changes nothing; another one leaves all of it unshown.
    unshown.resize({800, 600});
    EXPECT_TRUE(unshown.rect().empty());
    unshown.add({10, 10, 20, 20});
    unshown.resize({640, 480});
    EXPECT_EQ(unshown.take(), (PixelRect{0, 0, 640, 480}));
}

}  // namespace
}  // namespace freedesktop
