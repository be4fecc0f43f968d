// Sizes across scale changes, with the window system's answers arriving late, out of order or
// not at all.
#include "x11/scale_resizer.hpp"

#include <gtest/gtest.h>

namespace {

using runner::PixelSize;
using namespace std::chrono_literals;

TEST(ScaleResizer, TogglesWithStaleAnswersEndAtTheRightSize) {
    // Twenty 2 <-> 1 toggles a few milliseconds apart: each ConfigureNotify that arrives is the
    // answer to a resize two steps back, as a busy window manager gives them.
    runner::Clock::time_point t{};
    x11::ScaleResizer resizer({400, 300}, 1.0);
    PixelSize shown{400, 300};
    std::vector<PixelSize> asked;
    double scale = 1.0;
    for (int i = 0; i < 20; ++i) {
        const double next = scale == 1.0 ? 2.0 : 1.0;
        if (auto size = resizer.scale_changed(shown, next, false, t)) asked.push_back(*size);
        scale = next;
        if (asked.size() >= 2) {
            shown = asked[asked.size() - 2];
            resizer.configured(shown, t);
        }
        t += 3ms;
    }
    ASSERT_FALSE(asked.empty());
    EXPECT_EQ(asked.back(), (PixelSize{400, 300}));  // twenty toggles: back at scale 1
    // The last answers arrive; a change after them still starts from the right size.
    for (const PixelSize& s : asked)
        resizer.configured(s, t);
    EXPECT_EQ(resizer.scale_changed(asked.back(), 1.5, false, t), (PixelSize{600, 450}));
}

TEST(ScaleResizer, ClippedSizesComeBackWhole) {
    runner::Clock::time_point t{};
    x11::ScaleResizer resizer({5000, 3000}, 1.0);
    // 5000 x 8 is beyond the X limit: clipped to 32767, yet a -> b -> a gives the original.
    const auto up = resizer.scale_changed({5000, 3000}, 8.0, false, t);
    ASSERT_EQ(up, (PixelSize{32767, 24000}));
    resizer.configured(*up, t);
    EXPECT_EQ(resizer.scale_changed(*up, 1.0, false, t), (PixelSize{5000, 3000}));
    // The smallest scale never rounds a side to nothing.
    x11::ScaleResizer tiny({3, 1}, 8.0);
    EXPECT_EQ(tiny.scale_changed({3, 1}, 0.25, false, t), (PixelSize{1, 1}));
}

TEST(ScaleResizer, UserSizesAndKeptPixelsBecomeTheBase) {
    runner::Clock::time_point t{};
    x11::ScaleResizer resizer({800, 600}, 1.0);
    resizer.configured({1000, 500}, t);  // the user resized the window
    EXPECT_EQ(resizer.scale_changed({1000, 500}, 2.0, false, t), (PixelSize{2000, 1000}));
    resizer.configured({2000, 1000}, t);
    // Maximised: no resize, and the maximised size is the size at the new scale.
    EXPECT_EQ(resizer.scale_changed({1280, 1000}, 1.0, true, t), std::nullopt);
    EXPECT_EQ(resizer.scale_changed({1280, 1000}, 2.0, false, t), (PixelSize{2560, 2000}));
}

TEST(ScaleResizer, AWindowManagerThatNeverAnswersIsWaitedForOnlySoLong) {
    runner::Clock::time_point t{};
    x11::ScaleResizer resizer({800, 600}, 1.0);
    ASSERT_EQ(resizer.scale_changed({800, 600}, 2.0, false, t), (PixelSize{1600, 1200}));
    // The window manager kept the window at 1280 x 1000 and said so only as a step on the way.
    resizer.configured({1280, 1000}, t + 10ms);
    t += x11::ScaleResizer::in_flight_limit + 1ms;
    EXPECT_EQ(resizer.scale_changed({1280, 1000}, 1.0, false, t), (PixelSize{640, 500}));
}

TEST(ScaleResizer, ANewScaleComesWithItsSize) {
    // Frames keep the old scale while the size for the new one is on its way, so none shows the
    // new scale at the old size; where no resize is needed the new scale is in force at once.
    runner::Clock::time_point t{};
    x11::ScaleResizer resizer({800, 600}, 1.0);
    ASSERT_EQ(resizer.scale_changed({800, 600}, 1.5, false, t), (PixelSize{1200, 900}));
    EXPECT_EQ(resizer.scale(t), 1.0);
    resizer.configured({900, 700}, t + 1ms);  // a step on the way
    EXPECT_EQ(resizer.scale(t + 1ms), 1.0);
    resizer.configured({1200, 900}, t + 2ms);
    EXPECT_EQ(resizer.scale(t + 2ms), 1.5);

    // Maximised: the pixels stay, the scale changes now.
    EXPECT_EQ(resizer.scale_changed({1200, 900}, 2.0, true, t), std::nullopt);
    EXPECT_EQ(resizer.scale(t), 2.0);
    // A size the window already has.
    x11::ScaleResizer same({800, 600}, 1.0);
    EXPECT_EQ(same.scale_changed({800, 600}, 1.0004, false, t), std::nullopt);
    EXPECT_EQ(same.scale(t), 1.0004);
    // A window manager that never sends the size: the new scale once it has had its time.
    x11::ScaleResizer ignored({800, 600}, 1.0);
    ASSERT_TRUE(ignored.scale_changed({800, 600}, 2.0, false, t));
    EXPECT_EQ(ignored.scale(t + x11::ScaleResizer::in_flight_limit - 1ms), 1.0);
    EXPECT_EQ(ignored.scale(t + x11::ScaleResizer::in_flight_limit), 2.0);
}

}  // namespace
