// The monitor's refresh rate: what the system's answers mean, and the real answer's range.
#include "win32/refresh_rate.hpp"

#include <gtest/gtest.h>

#include <cstdio>

namespace {

TEST(RefreshRate, ModesAndFractionsThatSayNothingAreUnset) {
    EXPECT_EQ(win32::mode_frequency(0), std::nullopt);
    EXPECT_EQ(win32::mode_frequency(1), std::nullopt);  // "the hardware's default"
    EXPECT_EQ(win32::mode_frequency(144), 144.0);
    EXPECT_EQ(win32::rational_rate(60, 0), std::nullopt);
    EXPECT_NEAR(win32::rational_rate(60000, 1001).value_or(0.0), 59.94, 0.001);
}

TEST(RefreshRate, TheSystemsAnswerIsARateDisplaysShow) {
    const double hz =
        win32::monitor_refresh_rate(MonitorFromPoint({0, 0}, MONITOR_DEFAULTTOPRIMARY));
    EXPECT_GE(hz, 20.0);
    EXPECT_LE(hz, 1000.0);
    // No monitor: the composition's rate or 60, still a rate displays show.
    const double fallback = win32::monitor_refresh_rate(nullptr);
    EXPECT_GE(fallback, 20.0);
    EXPECT_LE(fallback, 1000.0);
    std::printf("primary monitor: %.2f Hz; without a monitor: %.2f Hz\n", hz, fallback);
}

}  // namespace
