#pragma once
// The two styles (dark, light), built once and shared by reference, and the theme-in-force rule.
#include <optional>

#include "toolkit/color.hpp"
#include "toolkit/geometry.hpp"

namespace toolkit {

enum class Theme : unsigned char { dark, light };
enum class ThemePreference : unsigned char { dark, light, follow_system };

// Used under follow-the-system while the platform reports no system theme.
inline constexpr Theme fallback_theme = Theme::dark;

struct Style {
    Color32 panel_fill;   // background of panels
    Color32 strong_text;  // foreground of a widget being clicked or dragged
    Vec2 item_spacing{8.0f, 3.0f};
    Margin panel_inner_margin = Margin::same(8.0f);
};

// Never modified; the returned reference lives for the whole process.
const Style& style_of(Theme theme);

constexpr Theme theme_in_force(ThemePreference pref, std::optional<Theme> system_theme) {
    switch (pref) {
        case ThemePreference::dark:
            return Theme::dark;
        case ThemePreference::light:
            return Theme::light;
        case ThemePreference::follow_system:
            break;
    }
    return system_theme.value_or(fallback_theme);
}

}  // namespace toolkit
