/*
 * Checks how a refresh rate is derived from a mode's timing, and which CRTC's rate applies at a
 * point on the desktop.
 */
#include "x11/crtc_rate_rules.hpp"

#include <gtest/gtest.h>

namespace {

using x11::CrtcRate;

TEST(CrtcRates, ModeLinesGiveTheirRefreshRate) {
    struct Case {
        unsigned long dot_clock;
        unsigned h_total, v_total;
        bool double_scan, interlace;
        std::optional<double> hz;
    };
    // The rates follow dot_clock / (h_total * v_total), doubled for interlace and halved for
    // double-scan: 74,250,000 / 2,475,000 is 30 frames, so 60 fields; 12,587,500 / 104,800 is
    // about 120.11, so 60.05.
    const Case cases[] = {
        {148'500'000, 2200, 1125, false, false, 60.0},  // 1920x1080 at 60
        {74'250'000, 2200, 1125, false, true, 60.0},    // 1920x1080 interlaced: two fields a frame
        {12'587'500, 400, 262, true, false, 60.05},     // 320x240 double-scan, rounded below
        {0, 1344, 806, false, false, std::nullopt},     // Xvfb's modes carry no timing
        {65'000'000, 0, 806, false, false, std::nullopt},
        {65'000'000, 1344, 0, false, false, std::nullopt},
    };
    for (const Case& c : cases) {
        const std::optional<double> hz =
            x11::mode_refresh_rate(c.dot_clock, c.h_total, c.v_total, c.double_scan, c.interlace);
        // An ASSERT, so that a missing expected rate ends the test before *c.hz is read.
        ASSERT_EQ(hz.has_value(), c.hz.has_value()) << c.dot_clock;
        if (hz) {
            EXPECT_NEAR(*hz, *c.hz, 0.01) << c.dot_clock;
        }
    }
}

TEST(CrtcRates, TheCrtcUnderTheWindowsCentreDecides) {
    const std::vector<CrtcRate> crtcs = {{0, 0, 1920, 1080, 60.0},
                                         {1920, 0, 2560, 1440, 144.0},
                                         {-1280, 0, 1280, 1024, std::nullopt}};
    EXPECT_EQ(x11::rate_at(crtcs, 960, 540), 60.0);
    // Right and bottom edges are exclusive: x 1919 is still the first CRTC, 1920 already the
    // second.
    EXPECT_EQ(x11::rate_at(crtcs, 1919, 1079), 60.0);
    EXPECT_EQ(x11::rate_at(crtcs, 1920, 0), 144.0);
    EXPECT_EQ(x11::rate_at(crtcs, -1, 10), std::nullopt);   // a CRTC that says nothing
    EXPECT_EQ(x11::rate_at(crtcs, 100000, -100000), 60.0);  // off every CRTC: the first's
    EXPECT_EQ(x11::rate_at({}, 0, 0), std::nullopt);        // no RandR
}

}  // namespace
