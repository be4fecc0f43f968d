/*
 * Checks which configuration exact_rgb8 picks from a list, given as its index: eight bits per
 * colour, without alpha if possible, otherwise with eight bits of it.
 */
#include "freedesktop/egl_setup.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace freedesktop {
namespace {

TEST(EglConfigWalk, FindsTheExactOpaqueEightBitConfiguration) {
    using List = std::vector<EglConfigBits>;
    const EglConfigBits ten_bit{10, 10, 10, 2};
    const EglConfigBits opaque{8, 8, 8, 0};
    const EglConfigBits alpha{8, 8, 8, 8};
    // The colour bits match, but the last field rules it out, so {no_visual, alpha, opaque} gives
    // 2, not 0.
    const EglConfigBits no_visual{8, 8, 8, 0, false};
    struct Case {
        const char* what;
        List configs;
        std::optional<std::size_t> want;
    };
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

}  // namespace
}  // namespace freedesktop
