/*
 * Checks the helpers that prepare a call to poll: turning a wake time into a timeout, merging two
 * optional wake times, and filling a descriptor set of fixed capacity.
 */
#include "freedesktop/desktop_loop.hpp"

#include <gtest/gtest.h>

#include <chrono>

namespace freedesktop {
namespace {

using namespace std::chrono_literals;
using Time = runner::Clock::time_point;

TEST(PollTimeout, RoundsUpAndStaysWithinADay) {
    const Time now{};  // the clock's epoch: any point will do
    struct Case {
        const char* what;
        std::optional<Time> until;
        int want;
    };
    // To poll, -1 means no time limit and 0 means return at once. Rounding 16.001 ms down to 16
    // would wake the loop before its time. A hundred years is about 3.15e12 ms, more than an int
    // holds, so the wait is cut to a day, 86,400,000 ms.
    const Case cases[] = {
        {"nothing to wait for", std::nullopt, -1},
        {"due now", now, 0},
        {"overdue", now - 5s, 0},
        {"a part of a millisecond waits a whole one", now + 1ns, 1},
        {"just over 16 ms", now + 16ms + 1us, 17},
        {"exactly 16 ms", now + 16ms, 16},
        {"a day", now + 24h, 24 * 3600 * 1000},
        {"years away", now + std::chrono::hours(24 * 365 * 100), 24 * 3600 * 1000},
    };
    for (const Case& c : cases)
        EXPECT_EQ(poll_timeout_ms(c.until, now), c.want) << c.what;
}

TEST(KeepEarliest, TakesTheSoonerOfTwoWakeTimes) {
    const Time t{};
    struct Case {
        const char* what;
        std::optional<Time> earliest, other, want;
    };
    const Case cases[] = {
        {"both unset", std::nullopt, std::nullopt, std::nullopt},
        {"only the other", std::nullopt, t, t},
        {"other unset keeps", t, std::nullopt, t},
        {"other sooner", t + 5ms, t + 1ms, t + 1ms},
        {"other later keeps", t + 1ms, t + 5ms, t + 1ms},
    };
    for (const Case& c : cases) {
        // A copy, because keep_earliest writes its result into its first argument.
        std::optional<Time> earliest = c.earliest;
        keep_earliest(earliest, c.other);
        EXPECT_EQ(earliest, c.want) << c.what;
    }
}

TEST(PollSet, LeavesOutWhatDoesNotFit) {
    PollSet fds;
    // Two more than fit; these are bare numbers, not opened descriptors. The last entry must still
    // be capacity - 1, so late additions replace nothing.
    for (int fd = 0; fd < static_cast<int>(PollSet::capacity) + 2; ++fd)
        fds.add(fd, POLLIN);
    ASSERT_EQ(fds.size(), PollSet::capacity);
    EXPECT_EQ(fds[PollSet::capacity - 1].fd, static_cast<int>(PollSet::capacity) - 1);
}

}  // namespace
}  // namespace freedesktop
