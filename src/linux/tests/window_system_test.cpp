#include "linux/window_system.hpp"

#include <gtest/gtest.h>

namespace {

TEST(WindowSystem, WaylandWhereTheSessionNamesACompositorAndForcedEitherWay) {
    using W = WindowSystem;
    const std::optional<std::string_view> unset;
    struct Case {
        std::optional<std::string_view> forced, display, socket;
        WindowSystemChoice want;
    };
    const Case cases[] = {
        {unset, unset, unset, {W::x11, false}},
        {unset, "", "", {W::x11, false}},                 // empty says nothing
        {unset, "wayland-1", unset, {W::wayland, true}},  // X11 if the compositor does not answer
        {unset, unset, "7", {W::wayland, true}},          // a socket handed down by a launcher
        {"", "wayland-1", unset, {W::wayland, true}},
        {"wayland", unset, unset, {W::wayland, false}},  // forced: no falling back
        {"x11", "wayland-1", unset, {W::x11, false}},
    };
    for (const Case& c : cases) {
        auto got = choose_window_system(c.forced, c.display, c.socket);
        ASSERT_TRUE(got) << c.forced.value_or("(unset)");
        EXPECT_EQ(*got, c.want) << c.forced.value_or("(unset)") << " " << c.display.value_or("-");
    }
}

TEST(WindowSystem, AnUnknownForcedNameIsAnErrorThatNamesIt) {
    for (std::string_view forced : {"X11", "wayland ", "gtk"}) {
        const auto got = choose_window_system(forced, "wayland-1", std::nullopt);
        ASSERT_FALSE(got) << forced;
        EXPECT_NE(got.error().find(std::string(forced)), std::string::npos) << got.error();
    }
    // A huge value does not make a huge error line.
    const std::string huge(100000, 'w');
    const auto got = choose_window_system(huge, std::nullopt, std::nullopt);
    ASSERT_FALSE(got);
    EXPECT_LT(got.error().size(), 200u);
}

}  // namespace
