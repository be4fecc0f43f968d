/*
 * Exercises the schedule that remembers when the next repaint is due. Requests come in as an
 * instant, or as a toolkit delay with the number of the frame that made it; the schedule keeps the
 * earliest, and take_due hands it out once its time has come. The tests pass in the current time
 * themselves, so no real clock is involved.
 */
#include "runner/repaint_schedule.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace runner {
namespace {

using std::chrono::milliseconds;

TEST(RepaintSchedule, EarliestInstantWinsAndIsTakenOnceDue) {
    const Clock::time_point t0{std::chrono::hours(1)};
    RepaintSchedule s;
    EXPECT_FALSE(s.take_due(t0));
    s.request(t0 + milliseconds(30));
    s.request(t0 + milliseconds(10));
    s.request(t0 + milliseconds(20));
    EXPECT_EQ(s.pending(), t0 + milliseconds(10));
    // A call 1 ms early leaves the entry in place. The one at 10 ms clears it, and the later
    // requests for 20 and 30 ms are not kept either.
    EXPECT_FALSE(s.take_due(t0 + milliseconds(9)));
    EXPECT_TRUE(s.take_due(t0 + milliseconds(10)));
    EXPECT_FALSE(s.pending().has_value());
}

TEST(RepaintSchedule, RequestIsServedOnceTheFrameAfterItsFrameIsDrawn) {
    const Clock::time_point t0{std::chrono::hours(1)};
    struct Case {
        std::uint64_t frame_nr, frames_drawn;
        bool kept;
    };
    // A request made while building frame N stays due until frame N + 1 has been drawn.
    for (const Case c : {Case{0, 0, true}, Case{0, 1, true}, Case{0, 2, false}, Case{5, 6, true},
                         Case{5, 7, false}, Case{5, 100, false}}) {
        RepaintSchedule s;
        EXPECT_EQ(s.request(toolkit::RepaintRequest{0.0, c.frame_nr}, c.frames_drawn, t0), c.kept)
            << c.frame_nr << " " << c.frames_drawn;
        EXPECT_EQ(s.pending().has_value(), c.kept);
    }
}

TEST(RepaintSchedule, NegativeDelayMeansNowAndEndlessDelaysAskForNothing) {
    const Clock::time_point t0{std::chrono::hours(1)};
    RepaintSchedule s;
    EXPECT_TRUE(s.request(toolkit::RepaintRequest{-1.0, 0}, 0, t0));
    EXPECT_EQ(s.pending(), t0);
    RepaintSchedule never;
    for (double d : {std::numeric_limits<double>::infinity(), std::nan("")})
        EXPECT_FALSE(never.request(toolkit::RepaintRequest{d, 0}, 0, t0));
    EXPECT_FALSE(never.pending().has_value());
}

}  // namespace
}  // namespace runner
