#include "win32/theme.hpp"

namespace win32 {

toolkit::Theme initial_system_theme() {
    return toolkit::Theme::light;
}

void apply_window_theme(HWND, toolkit::Theme) {}

bool system_theme_changed(LPARAM, toolkit::Theme&) {
    return false;
}

}  // namespace win32
