#include "freedesktop/appearance.hpp"

#include <gtest/gtest.h>

namespace {

using toolkit::Theme;

TEST(Appearance, SystemThemeFromPortalValues) {
    struct Case {
        freedesktop::Appearance appearance;
        std::optional<Theme> theme;
    };
    const Case cases[] = {
        {{std::nullopt, std::nullopt}, std::nullopt},  // no portal, or no answer
        {{0u, std::nullopt}, std::nullopt},            // no preference
        {{1u, std::nullopt}, Theme::dark},
        {{2u, std::nullopt}, Theme::light},
        {{7u, std::nullopt}, std::nullopt},  // a value from the future
        {{1u, 0u}, Theme::dark},
        {{1u, 1u}, Theme::light},  // high contrast counts as light
        {{std::nullopt, 1u}, Theme::light},
        {{2u, 1u}, Theme::light},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(freedesktop::system_theme_of(c.appearance), c.theme)
            << c.appearance.color_scheme.value_or(99) << "/" << c.appearance.contrast.value_or(99);
    }
}

}  // namespace
