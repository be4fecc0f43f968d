/*
 * Checks which index exact_rgb8 picks from hand-written lists of configurations, with no EGL
 * behind them. The first test covers colour and alpha sizes and usability under the default
 * setting, the second how the acceleration setting weighs the slow mark against alpha. Both run
 * tables of cases, where nullopt means that nothing in the list will do.
 */
#include "egl/egl_config_walk.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace egl {
namespace {

TEST(EglConfigWalk, FindsTheExactOpaqueEightBitConfiguration) {
    using List = std::vector<ConfigBits>;
    const ConfigBits ten_bit{10, 10, 10, 2};
    const ConfigBits opaque{8, 8, 8, 0};
    const ConfigBits alpha{8, 8, 8, 8};
    // The fifth value false marks a configuration the layer cannot use, whatever its sizes.
    const ConfigBits no_visual{8, 8, 8, 0, false};
    struct Case {
        const char* what;
        List configs;
        std::optional<std::size_t> want;
    };
    // In the first case index 0 fails on its 10-bit colours and index 1 matches but has alpha, so
    // the opaque one at index 2 wins. Alpha 8 is accepted only when no usable opaque entry exists;
    // alpha 1 is neither 0 nor 8 and is refused.
    const Case cases[] = {
        {"Mesa's order: 10-bit first", {ten_bit, alpha, opaque}, 2},
        {"opaque before alpha", {opaque, alpha}, 0},
        {"alpha only", {ten_bit, alpha}, 1},
        {"one the layer cannot use", {no_visual, alpha, opaque}, 2},
        {"16-bit only", {{5, 6, 5, 0}}, std::nullopt},
        {"odd alpha", {{8, 8, 8, 1}}, std::nullopt},
        {"none", {}, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(exact_rgb8(c.configs), c.want) << c.what;
}

TEST(EglConfigWalk, HardwareAccelerationSettingSteersBySlowCaveat) {
    using runner::HardwareAcceleration;
    using List = std::vector<ConfigBits>;
    const ConfigBits fast{8, 8, 8, 0};
    const ConfigBits fast_alpha{8, 8, 8, 8};
    // The sixth value is the slow mark; the fifth must be spelled out to reach it.
    const ConfigBits slow{8, 8, 8, 0, true, true};
    const ConfigBits slow_alpha{8, 8, 8, 8, true, true};
    const ConfigBits slow_no_visual{8, 8, 8, 0, false, true};
    struct Case {
        const char* what;
        List configs;
        HardwareAcceleration acceleration;
        std::optional<std::size_t> want;
    };
    // The setting outranks opacity: with off, {fast, slow_alpha} gives 1 although index 0 is
    // opaque. Required may end with nothing, while off falls back to the ordinary choice when no
    // usable slow entry is left.
    const Case cases[] = {
        // The default keeps EGL's order, slow or not.
        {"preferred: slow first is taken", {slow, fast}, HardwareAcceleration::preferred, 0},
        {"preferred: fast first is taken", {fast, slow}, HardwareAcceleration::preferred, 0},
        {"required skips a slow one", {slow, fast}, HardwareAcceleration::required, 1},
        {"required: a fast one with alpha beats a slow opaque one",
         {slow, fast_alpha},
         HardwareAcceleration::required,
         1},
        {"required with only slow ones: none",
         {slow, slow_alpha},
         HardwareAcceleration::required,
         std::nullopt},
        {"off takes the slow one", {fast, slow}, HardwareAcceleration::off, 1},
        {"off: a slow one with alpha beats a fast opaque one",
         {fast, slow_alpha},
         HardwareAcceleration::off,
         1},
        {"off: a slow one the layer cannot use is no choice",
         {slow_no_visual, fast},
         HardwareAcceleration::off,
         1},
        {"off with none marked slow: the ordinary choice",
         {fast_alpha, fast},
         HardwareAcceleration::off,
         1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(exact_rgb8(c.configs, c.acceleration), c.want) << c.what;
}

}  // namespace
}  // namespace egl
