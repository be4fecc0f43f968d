#pragma once
// The system's light or dark setting and the window's title-bar theme.
//
// The decisions are plain functions over ThemeCalls, a small table of the OS calls they make, so
// that they can be checked with fakes; the window uses the real table (system_theme_calls()).
// Nothing here logs or reports: every failure falls back to light, silently.
#include <windows.h>

#include "toolkit/style.hpp"
#include "win32/os_functions.hpp"

namespace win32 {

using SystemParametersInfoAFn = BOOL(WINAPI*)(UINT action, UINT param, void* value, UINT ini);

// The OS calls the theme rules make; a null entry means the system does not offer it.
struct ThemeCalls {
    ShouldAppsUseDarkModeFn should_apps_use_dark_mode = nullptr;
    SystemParametersInfoAFn system_parameters_info = nullptr;
    RtlGetVersionFn rtl_get_version = nullptr;
    SetWindowThemeFn set_window_theme = nullptr;
    SetWindowCompositionAttributeFn set_window_composition_attribute = nullptr;
};

// The real calls, from the process's table of run-time-loaded OS functions.
const ThemeCalls& system_theme_calls();

// Dark if applications are asked to use dark mode and high contrast is off; light otherwise,
// including when the query is missing. A failed high-contrast query counts as "off".
toolkit::Theme system_theme(const ThemeCalls& os);

// Whether the OS draws dark title bars: Windows 10.0 build 17763 or later.
bool supports_dark_title_bar(const ThemeCalls& os);

// Themes the window's frame after the system and returns the theme actually in force: light when
// the OS cannot theme it or any theming call fails (nothing is applied without dark-mode support).
toolkit::Theme apply_window_theme(HWND hwnd, const ThemeCalls& os);

// A window's two theme values: the one its title bar shows (against which a change is detected)
// and the system theme it reports to the runner, which starts as the system's setting and then
// follows every change of the title bar's theme.
class ThemeFollower {
  public:
    explicit ThemeFollower(const ThemeCalls& os) : os_(&os) {}

    // At window creation: themes the frame and reads the system setting.
    void start(HWND hwnd);
    // WM_SETTINGCHANGE: themes the frame again; true when the theme in force changed, so the
    // next frame must show the other palette.
    bool settings_changed(HWND hwnd);

    toolkit::Theme system_theme() const { return system_theme_; }
    toolkit::Theme window_theme() const { return window_theme_; }

  private:
    const ThemeCalls* os_;
    toolkit::Theme window_theme_ = toolkit::Theme::light;
    toolkit::Theme system_theme_ = toolkit::Theme::light;
};

}  // namespace win32
