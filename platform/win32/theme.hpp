#pragma once
// The system's light or dark setting and the window's title-bar theme. For now both are light;
// detecting dark mode and following WM_SETTINGCHANGE belong here.
#include <windows.h>

#include "toolkit/style.hpp"

namespace win32 {

// The system theme handed to the toolkit with the first frame's input.
toolkit::Theme initial_system_theme();

// Gives a new window the title bar of the system theme (light, for now).
void apply_window_theme(HWND hwnd, toolkit::Theme theme);

// WM_SETTINGCHANGE: the system theme after the change, or unset when it did not change. For now
// the theme never changes.
bool system_theme_changed(LPARAM lparam, toolkit::Theme& theme);

}  // namespace win32
