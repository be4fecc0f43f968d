// The pixel format choice over made-up lists, as WGL lists formats and EGL configurations.
#include "win32/format_choice.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace win32 {
namespace {

using runner::HardwareAcceleration;
constexpr auto full = Acceleration::full;
constexpr auto generic = Acceleration::generic;
constexpr auto none = Acceleration::none;

runner::GlRequest asking(std::uint16_t samples, HardwareAcceleration acceleration) {
    runner::GlRequest r;
    r.multisampling = samples;
    r.hardware_acceleration = acceleration;
    return r;
}

TEST(FormatChoice, SamplesAndAccelerationOverOneList) {
    const std::vector<FormatTraits> formats = {
        {false, full, 0, true},    // 0: not what was asked for
        {true, full, 0, false},    // 1
        {true, full, 0, true},     // 2: the first usable that copies
        {true, none, 0, false},    // 3: the software renderer
        {true, full, 4, true},     // 4
        {true, full, 8, false},    // 5
        {true, generic, 0, true},  // 6
        {true, none, 4, false},    // 7
    };
    struct Case {
        std::uint16_t samples;
        HardwareAcceleration acceleration;
        std::optional<std::size_t> chosen;
    };
    const Case cases[] = {
        {0, HardwareAcceleration::preferred, 2},  // no multisample buffer, swap-copy first
        {0, HardwareAcceleration::required, 2},
        {0, HardwareAcceleration::off, 3},
        {4, HardwareAcceleration::preferred, 4},
        {2, HardwareAcceleration::preferred, 4},  // the fewest that are enough
        {8, HardwareAcceleration::preferred, 5},
        {4, HardwareAcceleration::off, 7},
        {8, HardwareAcceleration::off, 5},  // none unaccelerated has 8: all count
        {16, HardwareAcceleration::preferred, std::nullopt},
        {16, HardwareAcceleration::off, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(choose_format(formats, asking(c.samples, c.acceleration)), c.chosen)
            << c.samples << " samples, acceleration " << static_cast<int>(c.acceleration);
}

TEST(FormatChoice, WhatOtherListsLeave) {
    struct Case {
        const char* what;
        std::vector<FormatTraits> formats;
        runner::GlRequest request;
        std::optional<std::size_t> chosen;
    };
    const Case cases[] = {
        {"nothing copies: the first", {{true, full, 0, false}, {true, full, 0, false}}, {}, 0},
        {"nothing listed", {}, {}, std::nullopt},
        {"nothing usable", {{false, full, 0, true}}, {}, std::nullopt},
        // Generic accelerated is the system's renderer, not the driver's own.
        {"hardware required, none full",
         {{true, generic, 0, true}, {true, none, 0, true}},
         asking(0, HardwareAcceleration::required),
         std::nullopt},
        {"only multisampled formats, none asked: the fewest samples",
         {{true, full, 4, true}, {true, full, 2, false}},
         {},
         1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(choose_format(c.formats, c.request), c.chosen) << c.what;
}

}  // namespace
}  // namespace win32
