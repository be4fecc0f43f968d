#pragma once
// The desktop's appearance settings (org.freedesktop.appearance) as the system theme.
#include <cstdint>
#include <optional>

#include "toolkit/style.hpp"

namespace freedesktop {

struct Appearance {
    std::optional<std::uint32_t> color_scheme;  // 0 no preference, 1 dark, 2 light
    std::optional<std::uint32_t> contrast;      // 0 normal, 1 high
};

// High contrast counts as light; otherwise dark or light as preferred. No preference, an unknown
// value or no answer at all is no system theme (the toolkit then falls back to dark).
std::optional<toolkit::Theme> system_theme_of(const Appearance& appearance);

}  // namespace freedesktop
