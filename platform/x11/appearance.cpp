/*
 * Picks a theme from two settings: contrast 1 gives light even when color_scheme is 1, otherwise
 * dark.
 */
#include "x11/appearance.hpp"

namespace x11 {

std::optional<toolkit::Theme> system_theme_of(const Appearance& appearance) {
    if (appearance.contrast == 1u) return toolkit::Theme::light;
    if (appearance.color_scheme == 1u) return toolkit::Theme::dark;
    if (appearance.color_scheme == 2u) return toolkit::Theme::light;
    return std::nullopt;
}

}  // namespace x11
