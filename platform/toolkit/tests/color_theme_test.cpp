// Colour arithmetic and the theme-in-force rule.
#include <gtest/gtest.h>

#include "toolkit/color.hpp"
#include "toolkit/style.hpp"

namespace toolkit {
namespace {

TEST(Color, ClearColourIsGrey12AtAlpha180PremultipliedInLinearLight) {
    EXPECT_EQ(premultiply_srgb_unmultiplied(12, 12, 12, 180), (Color32{9, 9, 9, 180}));
    const Rgba& c = default_clear_color();
    EXPECT_EQ(c, (Rgba{9.0f / 255.0f, 9.0f / 255.0f, 9.0f / 255.0f, 180.0f / 255.0f}));
    EXPECT_EQ(&c, &default_clear_color());  // worked out once
}

TEST(Color, TransferFunctionRoundTripsEveryByteAndClampsOutOfRange) {
    for (int s = 0; s <= 255; ++s) {
        EXPECT_EQ(srgb8_from_linear(linear_from_srgb8(static_cast<std::uint8_t>(s))), s) << s;
    }
    EXPECT_EQ(srgb8_from_linear(-1.0), 0);
    EXPECT_EQ(srgb8_from_linear(2.0), 255);
    // Opaque and fully transparent colours premultiply to themselves and to nothing.
    EXPECT_EQ(premultiply_srgb_unmultiplied(200, 100, 7, 255), (Color32{200, 100, 7, 255}));
    EXPECT_EQ(premultiply_srgb_unmultiplied(200, 100, 7, 0), (Color32{0, 0, 0, 0}));
}

TEST(Theme, InForceFollowsSettingThenSystemThenDarkFallback) {
    struct Case {
        ThemePreference pref;
        std::optional<Theme> system;
        Theme expected;
    };
    const Case cases[] = {
        {ThemePreference::follow_system, Theme::light, Theme::light},
        {ThemePreference::follow_system, Theme::dark, Theme::dark},
        {ThemePreference::follow_system, std::nullopt, Theme::dark},
        {ThemePreference::dark, Theme::light, Theme::dark},
        {ThemePreference::light, Theme::dark, Theme::light},
        {ThemePreference::light, std::nullopt, Theme::light},
    };
    for (const Case& c : cases)
        EXPECT_EQ(theme_in_force(c.pref, c.system), c.expected);
}

TEST(Theme, PalettesAreSharedAndExact) {
    EXPECT_EQ(style_of(Theme::dark).panel_fill, (Color32{27, 27, 27, 255}));
    EXPECT_EQ(style_of(Theme::dark).strong_text, (Color32{255, 255, 255, 255}));
    EXPECT_EQ(style_of(Theme::light).panel_fill, (Color32{248, 248, 248, 255}));
    EXPECT_EQ(style_of(Theme::light).strong_text, (Color32{0, 0, 0, 255}));
    EXPECT_EQ(&style_of(Theme::dark), &style_of(Theme::dark));
}

}  // namespace
}  // namespace toolkit
