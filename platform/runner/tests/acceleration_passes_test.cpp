// The hardware-acceleration setting over made-up lists, each taken in the interface's own order.
#include "runner/acceleration_passes.hpp"

#include <gtest/gtest.h>

#include <cstddef>
#include <optional>
#include <vector>

namespace {

using runner::Acceleration;
using runner::HardwareAcceleration;
constexpr auto full = Acceleration::full;
constexpr auto generic = Acceleration::generic;
constexpr auto none = Acceleration::none;

// The place of the first one the passes take, as every interface walks them.
std::optional<std::size_t> first_taken(const std::vector<Acceleration>& list,
                                       HardwareAcceleration setting) {
    for (const runner::AccelerationPass& pass : runner::acceleration_passes(setting))
        for (std::size_t i = 0; i < list.size(); ++i)
            if (pass.accepts(list[i])) return i;
    return std::nullopt;
}

TEST(AccelerationPasses, EachSettingOverOneList) {
    struct Case {
        std::vector<Acceleration> list;
        HardwareAcceleration setting;
        std::optional<std::size_t> taken;
    };
    const Case cases[] = {
        {{full, none}, HardwareAcceleration::required, 0},
        {{full, none}, HardwareAcceleration::preferred, 0},
        {{full, none}, HardwareAcceleration::off, 1},
        {{none, full}, HardwareAcceleration::required, 1},
        {{none, full}, HardwareAcceleration::preferred, 0},  // the interface's order decides
        {{generic, full}, HardwareAcceleration::required, 1},
        {{generic, full}, HardwareAcceleration::off, 0},  // nothing unaccelerated: any
        {{generic, none}, HardwareAcceleration::off, 1},
        {{generic, none}, HardwareAcceleration::required, std::nullopt},
        {{full}, HardwareAcceleration::off, 0},  // still runs without a software one
        {{}, HardwareAcceleration::preferred, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(first_taken(c.list, c.setting), c.taken)
            << "setting " << static_cast<int>(c.setting) << ", " << c.list.size() << " listed";
}

TEST(AccelerationPasses, TheSlowCaveatIsTheSoftwareLevel) {
    EXPECT_EQ(runner::acceleration_of_caveat(true), none);
    EXPECT_EQ(runner::acceleration_of_caveat(false), full);
}

}  // namespace
