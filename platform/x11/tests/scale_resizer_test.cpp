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
        if (auto size = resizer.scale_changed(shown, scale, next, false, t)) asked.push_back(*size);
        scale = next;
        if (asked.size() >= 2) {
            shown = asked[asked.size() - 2];
            resizer.configured(shown, scale, t);
        }
        t += 3ms;
    }
    ASSERT_FALSE(asked.empty());
    EXPECT_EQ(asked.back(), (PixelSize{400, 300}));  // twenty toggles: back at scale 1
    // The last answers arrive; a change after them still starts from the right size.
    for (const PixelSize& s : asked)
        resizer.configured(s, scale, t);
    EXPECT_EQ(resizer.scale_changed(asked.back(), 1.0, 1.5, false, t), (PixelSize{600, 450}));
}

TEST(ScaleResizer, ClippedSizesComeBackWhole) {
    runner::Clock::time_point t{};
    x11::ScaleResizer resizer({5000, 3000}, 1.0);
    // 5000 x 8 is beyond the X limit: clipped to 32767, yet a -> b -> a gives the original.
    const auto up = resizer.scale_changed({5000, 3000}, 1.0, 8.0, false, t);
    ASSERT_EQ(up, (PixelSize{32767, 24000}));
    resizer.configured(*up, 8.0, t);
    EXPECT_EQ(resizer.scale_changed(*up, 8.0, 1.0, false, t), (PixelSize{5000, 3000}));
    // The smallest scale never rounds a side to nothing.
    x11::ScaleResizer tiny({3, 1}, 8.0);
    EXPECT_EQ(tiny.scale_changed({3, 1}, 8.0, 0.25, false, t), (PixelSize{1, 1}));
}

TEST(ScaleResizer, UserSizesAndKeptPixelsBecomeTheBase) {
    runner::Clock::time_point t{};
    x11::ScaleResizer resizer({800, 600}, 1.0);
    resizer.configured({1000, 500}, 1.0, t);  // the user resized the window
    EXPECT_EQ(resizer.scale_changed({1000, 500}, 1.0, 2.0, false, t), (PixelSize{2000, 1000}));
    resizer.configured({2000, 1000}, 2.0, t);
    // Maximised: no resize, and the maximised size is the size at the new scale.
    EXPECT_EQ(resizer.scale_changed({1280, 1000}, 2.0, 1.0, true, t), std::nullopt);
    EXPECT_EQ(resizer.scale_changed({1280, 1000}, 1.0, 2.0, false, t), (PixelSize{2560, 2000}));
}

TEST(ScaleResizer, AWindowManagerThatNeverAnswersIsWaitedForOnlySoLong) {
    runner::Clock::time_point t{};
    x11::ScaleResizer resizer({800, 600}, 1.0);
    ASSERT_EQ(resizer.scale_changed({800, 600}, 1.0, 2.0, false, t), (PixelSize{1600, 1200}));
    // The window manager kept the window at 1280 x 1000 and said so only as a step on the way.
    resizer.configured({1280, 1000}, 2.0, t + 10ms);
    t += x11::ScaleResizer::in_flight_limit + 1ms;
    EXPECT_EQ(resizer.scale_changed({1280, 1000}, 2.0, 1.0, false, t), (PixelSize{640, 500}));
}

}  // namespace
