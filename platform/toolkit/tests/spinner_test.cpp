// The arc's 20 points at chosen frame times.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "toolkit/spinner.hpp"

namespace toolkit {
namespace {

constexpr double pi = std::numbers::pi;
// A 100-point square; the tests expect the arc at radius 48, two points inside its edge.
const Rect square{{350, 250}, {450, 350}};
const Vec2 center{400, 300};

// Angle of a point around the centre, in the screen's clockwise sense, in [0, 2 pi).
double angle_of(Vec2 p) {
    const double a = std::atan2(double(p.y - center.y), double(p.x - center.x));
    // atan2 returns -pi to pi, and as y grows downwards its positive angles already run clockwise.
    return a < 0 ? a + 2 * pi : a;
}

double distance(Vec2 p) {
    return std::hypot(double(p.x - center.x), double(p.y - center.y));
}

TEST(SpinnerArc, AtTimeZeroAllPointsCoincideAtTheRightmostPoint) {
    Vec2 pts[Spinner::point_count];
    Spinner::arc_points(square, 0.0, pts);
    for (Vec2 p : pts)
        EXPECT_EQ(p, (Vec2{448, 300}));
}

TEST(SpinnerArc, AtQuarterTurnSweeps240DegreesClockwiseAndStopsAt19Twentieths) {
    // The sine is 1 at both times, so the sweep is equal, but the start angle differs because a
    // whole turn takes one second.
    for (double t : {pi / 2, pi / 2 + 2 * pi}) {
        Vec2 pts[Spinner::point_count];
        Spinner::arc_points(square, t, pts);
        const double start = std::fmod(2 * pi * t, 2 * pi);
        EXPECT_NEAR(angle_of(pts[0]), start, 1e-5);
        for (int i = 0; i < Spinner::point_count; ++i) {
            EXPECT_NEAR(distance(pts[i]), 48.0, 1e-4);
            // 4.18879 radians is 240 degrees, split into 20 steps of 12; the last of the 20 points
            // is at step 19, hence 228.
            const double expected = std::fmod(start + 4.1887902047863905 * i / 20.0, 2 * pi);
            EXPECT_NEAR(std::remainder(angle_of(pts[i]) - expected, 2 * pi), 0.0, 1e-5) << i;
        }
        // The last point lies 228 degrees clockwise of the first.
        EXPECT_NEAR(std::remainder(angle_of(pts[19]) - angle_of(pts[0]) - 228.0 * pi / 180, 2 * pi),
                    0.0, 1e-5);
    }
}

TEST(SpinnerArc, RunsCounterClockwiseWhileTheSineIsNegative) {
    const double t = 4.0;  // sin(4) < 0
    ASSERT_LT(std::sin(t), 0.0);
    Vec2 pts[Spinner::point_count];
    Spinner::arc_points(square, t, pts);
    for (int i = 1; i < Spinner::point_count; ++i) {
        // The remainder folds the difference into -pi to pi, so a step from 5 to 355 degrees reads
        // as -10, not 350.
        const double step = std::remainder(angle_of(pts[i]) - angle_of(pts[i - 1]), 2 * pi);
        EXPECT_LT(step, 0.0) << i;
    }
}

}  // namespace
}  // namespace toolkit
