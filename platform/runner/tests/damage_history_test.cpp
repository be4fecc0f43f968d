// Redraw and present regions from the toolkit's damage and the back buffer's age.
#include <gtest/gtest.h>

#include "runner/damage_history.hpp"

namespace runner {
namespace {

using toolkit::FrameDamage;
using toolkit::PixelRect;

constexpr PixelSize surface{800, 600};
constexpr PixelRect whole{0, 0, 800, 600};

FrameDamage changed(PixelRect r) {
    return {false, r};
}

// A whole first frame, then frames that change a, b and c in turn.
constexpr PixelRect a{10, 10, 20, 20};
constexpr PixelRect b{100, 100, 110, 110};
constexpr PixelRect c{300, 300, 310, 310};

DamageHistory after_a_b() {
    DamageHistory h;
    (void)h.next({}, surface, 0);
    (void)h.next(changed(a), surface, 1);
    (void)h.next(changed(b), surface, 1);
    return h;
}

TEST(DamageHistory, RedrawCoversEveryChangeSinceTheBuffersPictureWasCurrent) {
    struct Case {
        int age;
        PixelRect redraw;
    };
    const Case cases[] = {
        {0, whole},                          // unknown contents
        {1, c},                              // the last frame's picture
        {2, c.union_with(b)},                // the one before: b is missing too
        {3, c.union_with(b).union_with(a)},  // three back: a and b
        {4, whole},                          // older than the whole first frame
        {-1, whole},                         // nonsense from a driver
        {1000, whole},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.age);
        DamageHistory h = after_a_b();
        const FrameRegions r = h.next(changed(c), surface, k.age);
        EXPECT_EQ(r.redraw, k.redraw);
        EXPECT_EQ(r.present, c);  // what changed since the last present, whatever the buffer
    }
}

TEST(DamageHistory, NewPicturesAreWholeAndOlderBuffersThanThemToo) {
    DamageHistory h;
    FrameRegions r = h.next(changed(a), surface, 1);  // nothing known yet
    EXPECT_EQ(r.redraw, whole);
    EXPECT_EQ(r.present, whole);

    h = after_a_b();
    r = h.next({true, {}}, surface, 1);  // the toolkit says so (scale, zoom, theme, ...)
    EXPECT_EQ(r.redraw, whole);
    EXPECT_EQ(r.present, whole);
    EXPECT_EQ(h.next(changed(c), surface, 2).redraw, whole);  // age 2 predates that frame

    h = after_a_b();
    r = h.next(changed(c), {640, 480}, 1);  // a resize the toolkit did not see
    EXPECT_EQ(r.redraw, (PixelRect{0, 0, 640, 480}));
    EXPECT_EQ(r.present, r.redraw);

    h = after_a_b();
    h.invalidate();  // a frame that drew nothing (minimised)
    EXPECT_EQ(h.next(changed(c), surface, 1).redraw, whole);
    EXPECT_EQ(h.next(changed(a), surface, 1).redraw, a);
}

TEST(DamageHistory, ChangesAreCutToTheSurfaceAndNothingChangedRedrawsOnlyWhatTheBufferMisses) {
    DamageHistory h = after_a_b();
    FrameRegions r = h.next(changed({790, 590, 900, 700}), surface, 1);
    EXPECT_EQ(r.present, (PixelRect{790, 590, 800, 600}));
    r = h.next(changed({}), surface, 2);
    EXPECT_TRUE(r.present.empty());
    EXPECT_EQ(r.redraw, (PixelRect{790, 590, 800, 600}));
    // The history keeps its last four changes: a buffer five presents old is drawn whole.
    for (int i = 0; i < 4; ++i)
        (void)h.next(changed(a), surface, 1);
    EXPECT_EQ(h.next(changed(b), surface, DamageHistory::kept + 1).redraw, a.union_with(b));
    EXPECT_EQ(h.next(changed(b), surface, DamageHistory::kept + 2).redraw, whole);
}

}  // namespace
}  // namespace runner
