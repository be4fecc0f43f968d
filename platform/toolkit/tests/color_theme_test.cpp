// Colour arithmetic, and what each theme shows.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include "toolkit/central_panel.hpp"
#include "toolkit/color.hpp"
#include "toolkit/context.hpp"
#include "toolkit/spinner.hpp"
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

// WCAG's relative luminance of an opaque colour, 0 (black) to 1 (white).
double luminance(Color32 c) {
    return 0.2126 * linear_from_srgb8(c.r) + 0.7152 * linear_from_srgb8(c.g) +
           0.0722 * linear_from_srgb8(c.b);
}

double contrast(Color32 a, Color32 b) {
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// What a user sees of the theme, frame after frame in one context: the preference decides, then
// the system's theme, then dark; the panel is plainly dark or light, and the spinner's arc stands
// out from it at least as far as WCAG's strictest level asks of text (7:1).
TEST(Theme, PanelAndSpinnerFollowPreferenceThenSystemThenDark) {
    struct Case {
        ThemePreference pref;
        std::optional<Theme> system;
        Theme shown;
    };
    const Case cases[] = {
        {ThemePreference::follow_system, Theme::light, Theme::light},
        {ThemePreference::follow_system, Theme::dark, Theme::dark},
        {ThemePreference::follow_system, std::nullopt, Theme::dark},
        {ThemePreference::light, Theme::dark, Theme::light},
        {ThemePreference::dark, Theme::light, Theme::dark},
        {ThemePreference::light, std::nullopt, Theme::light},
    };
    Context ctx;
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "preference " << static_cast<int>(c.pref) << ", system "
                     << (c.system ? static_cast<int>(*c.system) : -1));
        ctx.set_theme_preference(c.pref);
        RawInput input;
        input.screen_size = ScreenSize{400, 300};
        input.system_theme = c.system;
        input.time = 1.0;
        const FullOutput out = ctx.run(input, [](Context& cx) {
            CentralPanel().show(cx, [](Ui& ui) { Spinner().size(100.0f).show(ui); });
        });
        EXPECT_EQ(ctx.theme(), c.shown);
        const auto& shapes = out.shapes->shapes;
        ASSERT_EQ(shapes.size(), 2u);
        const Color32 panel = shapes[0].shape.fill;
        const Color32 arc = shapes[1].shape.stroke.color;
        EXPECT_TRUE(panel.is_opaque());
        EXPECT_TRUE(arc.is_opaque());
        if (c.shown == Theme::dark) {
            EXPECT_LT(luminance(panel), 0.05);
        } else {
            EXPECT_GT(luminance(panel), 0.8);
        }
        EXPECT_GE(contrast(panel, arc), 7.0);
    }
}

}  // namespace
}  // namespace toolkit
