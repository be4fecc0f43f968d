/*
 * Checks that raw numbers and text from the window system come out of `runner::limits` within
 * fixed bounds. Most tests run a table of inputs against exact results. Two outcomes are kept
 * apart: a value with no usable meaning gives nothing or a default, while a usable but extreme one
 * is moved to the nearest bound. The functions are called directly and the tests share no state,
 * so their order does not matter.
 */
#include "runner/limits.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace {

using runner::PixelSize;
namespace limits = runner::limits;

// NaN compares false with every bound, so a check such as `x < lo || x > hi` would let it through;
// the NaN rows catch that.
constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double inf = std::numeric_limits<double>::infinity();

TEST(Limits, ScaleFactorIgnoresNonsenseAndClampsTheRest) {
    struct Case {
        double in;
        std::optional<double> out;
    };
    // Infinity is dropped but the finite 1e308 is clamped to 8. At the low end, 1/96 is about 0.01
    // and rises to 0.25.
    const Case cases[] = {
        {1.0, 1.0},
        {1.5, 1.5},
        {0.0, std::nullopt},
        {-1.0, std::nullopt},
        {nan, std::nullopt},
        {inf, std::nullopt},
        {-inf, std::nullopt},
        {1e308, 8.0},
        {100.0, 8.0},  // Xft.dpi 9600
        {1e-300, 0.25},
        {std::numeric_limits<double>::denorm_min(), 0.25},
        {1.0 / 96.0, 0.25},     // a DPI of 1
        {65535.0 / 96.0, 8.0},  // a DPI of 65535
    };
    for (const Case& c : cases)
        EXPECT_EQ(limits::scale_factor(c.in), c.out) << c.in;
}

TEST(Limits, ClientSizeStaysWithinWhatEveryWindowSystemHolds) {
    EXPECT_EQ(limits::client_size(800, 600), (PixelSize{800, 600}));
    EXPECT_EQ(limits::client_size(0, 0), (PixelSize{0, 0}));
    EXPECT_EQ(limits::client_size(-1, 600), (PixelSize{0, 600}));
    // 2^40 cut to 32 bits would be 0, so the clamp has to come before any narrowing.
    EXPECT_EQ(limits::client_size(65535, std::int64_t{1} << 40), (PixelSize{32767, 32767}));
}

TEST(Limits, PointerPositionIsThePixelHeldWithinTheLargestWindow) {
    using runner::PixelPosition;
    struct Case {
        double x, y;
        std::optional<PixelPosition> out;
    };
    // Coordinates round down, not towards zero: -0.5 gives -1, where truncation would give 0, a
    // pixel inside the window. One non-finite coordinate drops the whole position.
    const Case cases[] = {
        {12.0, 7.0, PixelPosition{12, 7}},
        {12.99, 7.5, PixelPosition{12, 7}},  // the pixel that holds the point
        {-0.5, -3.0, PixelPosition{-1, -3}},
        {1e12, -1e12, PixelPosition{32767, -32767}},
        {nan, 4.0, std::nullopt},
        {4.0, inf, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(limits::pointer_position(c.x, c.y), c.out) << c.x << ", " << c.y;
}

TEST(Limits, RefreshRateOutsideWhatDisplaysShowFallsBackToSixty) {
    struct Case {
        std::optional<double> in;
        double out;
    };
    // Both ends, 20 and 1000, are accepted. Outside them the result is 60, not the nearer end:
    // 19.9 gives 60.
    const Case cases[] = {
        {60.0, 60.0},         {59.94, 59.94}, {144.0, 144.0}, {20.0, 20.0}, {1000.0, 1000.0},
        {std::nullopt, 60.0}, {0.0, 60.0},    {-60.0, 60.0},  {19.9, 60.0}, {1000.1, 60.0},
        {1e300, 60.0},        {nan, 60.0},    {inf, 60.0},    {-inf, 60.0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(limits::refresh_rate(c.in), c.out) << c.in.value_or(-1.0);
    // 1e9 / 60 is 16,666,666.67 ns, rounded to nearest. A rate of 0 takes the same fallback, so it
    // never becomes a divisor.
    EXPECT_EQ(limits::refresh_period(60.0), std::chrono::nanoseconds(16'666'667));
    EXPECT_EQ(limits::refresh_period(0.0), std::chrono::nanoseconds(16'666'667));
    EXPECT_EQ(limits::refresh_period(1000.0), std::chrono::milliseconds(1));
}

TEST(Limits, KeyRepeatOffBelowOneAndHeldToTheRange) {
    using std::chrono::milliseconds;
    using std::chrono::nanoseconds;
    struct Case {
        std::int64_t rate, delay;
        std::optional<std::pair<nanoseconds, milliseconds>> want;
    };
    // The interval is one second divided by the rate, at least 1 ms; the delay is held to 0 to
    // 10,000 ms.
    const Case cases[] = {
        {25, 600, {{milliseconds(40), milliseconds(600)}}},
        {0, 600, std::nullopt},  // the protocol's "no repeat"
        {-3, 600, std::nullopt},
        {INT64_MAX, 600, {{milliseconds(1), milliseconds(600)}}},
        {30, -1, {{nanoseconds(33'333'333), milliseconds(0)}}},
        {30, INT64_MAX, {{nanoseconds(33'333'333), milliseconds(10'000)}}},
    };
    for (const Case& c : cases) {
        const auto got = limits::key_repeat(c.rate, c.delay);
        // Stops the test on a mismatch, so `c.want` holds a value wherever `got` does below.
        ASSERT_EQ(got.has_value(), c.want.has_value()) << c.rate;
        if (got) {
            EXPECT_EQ(got->interval, c.want->first) << c.rate;
            EXPECT_EQ(got->delay, c.want->second) << c.delay;
        }
    }
}

TEST(Limits, ErrorTextIsOneShortLineOfPrintableText) {
    using namespace std::string_literals;
    struct Case {
        std::string text, want;
    };
    // Replacement is per byte, so the two-byte é becomes two question marks. The `s` suffix keeps
    // the text after the embedded NUL.
    const Case cases[] = {
        {"wl_display#1: error 1: invalid arguments", "wl_display#1: error 1: invalid arguments"},
        {"two\nlines\r", "two?lines?"},
        {"\x1b]0;title\x07\23331m", "?]0;title??31m"},  // terminal escapes, 8-bit CSI (\233)
        {"nul\0inside"s, "nul?inside"},
        {"caf\xc3\xa9", "caf??"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(limits::error_text(c.text), c.want) << c.want;

    // Text of exactly the limit is unchanged; one byte more and the last three bytes kept become
    // dots, within the same limit.
    const std::string longest(limits::max_error_text_bytes, 'x');
    EXPECT_EQ(limits::error_text(longest), longest);
    const std::string cut = limits::error_text(longest + "y");
    EXPECT_EQ(cut.size(), limits::max_error_text_bytes);
    EXPECT_EQ(cut.substr(cut.size() - 4), "x...");
}

}  // namespace
