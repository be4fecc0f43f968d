/*
 * Exercises the pipe from both ends: several threads post while nothing reads, then one drain has
 * to deliver every request whole and in each thread's own order. A second test checks that closing
 * for posting silences later posts.
 */
#include "freedesktop/wake_pipe.hpp"

#include <gtest/gtest.h>
#include <poll.h>

#include <thread>
#include <vector>

namespace {

// The zero timeout makes poll report the present state without waiting.
bool readable(const freedesktop::WakePipe& pipe) {
    pollfd fd{pipe.read_fd(), POLLIN, 0};
    return poll(&fd, 1, 0) == 1;
}

TEST(WakePipe, RequestsFromOtherThreadsWakeTheLoopAndArriveWhole) {
    freedesktop::WakePipe pipe;
    ASSERT_TRUE(pipe.ok());
    EXPECT_FALSE(readable(pipe));
    // frame_nr carries thread * 1000 + index, so per_thread must stay below 1000: 3150 is post 150
    // of thread 3, with delay 0.75. The pipe has to hold all 800 requests, since post drops what
    // does not fit.
    constexpr int threads = 4, per_thread = 200;
    std::vector<std::thread> posters;
    for (int t = 0; t < threads; ++t) {
        posters.emplace_back([&pipe, t] {
            for (int i = 0; i < per_thread; ++i)
                pipe.post({0.25 * t, static_cast<std::uint64_t>(t * 1000 + i)});
        });
    }
    for (std::thread& t : posters)
        t.join();
    EXPECT_TRUE(readable(pipe));

    int count = 0;
    std::vector<int> next(threads, 0);
    pipe.drain([&](const toolkit::RepaintRequest& r) {
        ++count;
        const int t = static_cast<int>(r.frame_nr / 1000);
        ASSERT_GE(t, 0);
        ASSERT_LT(t, threads);
        EXPECT_EQ(r.delay, 0.25 * t);  // never torn between two requests
        EXPECT_EQ(static_cast<int>(r.frame_nr % 1000), next[static_cast<std::size_t>(t)]++);
    });
    EXPECT_EQ(count, threads * per_thread);
    EXPECT_FALSE(readable(pipe));
}

TEST(WakePipe, PostsAfterTheLoopHasEndedAreIgnored) {
    freedesktop::WakePipe pipe;
    pipe.close_for_posting();
    pipe.post({0.0, 1});
    EXPECT_FALSE(readable(pipe));
}

}  // namespace
