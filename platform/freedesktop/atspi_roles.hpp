#pragma once
// AT-SPI2's numbers for the roles and states this bridge reports (atspi-constants.h).
#include <cstdint>

namespace freedesktop::atspi {

inline constexpr std::uint32_t role_application = 75;
inline constexpr std::uint32_t role_frame = 23;
inline constexpr std::uint32_t role_progress_bar = 42;
inline constexpr std::uint32_t role_unknown = 66;

// State bits; the set travels as two 32-bit words.
inline constexpr int state_active = 1;
inline constexpr int state_enabled = 8;
inline constexpr int state_focusable = 11;
inline constexpr int state_focused = 12;
inline constexpr int state_horizontal = 14;
inline constexpr int state_resizable = 21;
inline constexpr int state_sensitive = 24;
inline constexpr int state_showing = 25;
inline constexpr int state_visible = 30;
inline constexpr int state_indeterminate = 32;

inline constexpr const char* root_path = "/org/a11y/atspi/accessible/root";
inline constexpr const char* node_prefix = "/org/a11y/atspi/accessible";
inline constexpr const char* null_path = "/org/a11y/atspi/null";
inline constexpr const char* cache_path = "/org/a11y/atspi/cache";

}  // namespace freedesktop::atspi
