/*
 * Tests contrast first, so 1 there beats scheme 1 (dark); an empty optional equals no number and
 * falls through.
 */
#include "freedesktop/appearance.hpp"

namespace freedesktop {

std::optional<toolkit::Theme> system_theme_of(const Appearance& appearance) {
    if (appearance.contrast == 1u) return toolkit::Theme::light;
    if (appearance.color_scheme == 1u) return toolkit::Theme::dark;
    if (appearance.color_scheme == 2u) return toolkit::Theme::light;
    return std::nullopt;
}

}  // namespace freedesktop
