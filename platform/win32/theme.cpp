#include "win32/theme.hpp"

#include "win32/os_functions.hpp"

namespace win32 {

namespace {
constexpr UINT spi_get_high_contrast = 0x0042;  // SPI_GETHIGHCONTRAST
constexpr DWORD hcf_high_contrast_on = 0x0001;  // HCF_HIGHCONTRASTON
// WCA_USEDARKMODECOLORS: with a 4-byte BOOL, asks the OS to draw the title bar dark or light.
constexpr DWORD wca_use_dark_mode_colors = 26;
constexpr DWORD first_build_with_dark_title_bars = 17763;  // Windows 10 1809

bool high_contrast_on(const ThemeCalls& os) {
    if (!os.system_parameters_info) return false;
    HIGHCONTRASTA hc{};
    hc.cbSize = sizeof hc;
    if (!os.system_parameters_info(spi_get_high_contrast, sizeof hc, &hc, 0)) return false;
    return (hc.dwFlags & hcf_high_contrast_on) != 0;
}
}  // namespace

const ThemeCalls& system_theme_calls() {
    static const ThemeCalls calls = [] {
        const OsFunctions& f = os_functions();
        ThemeCalls c;
        c.should_apps_use_dark_mode = f.should_apps_use_dark_mode;
        c.system_parameters_info = &SystemParametersInfoA;
        c.rtl_get_version = f.rtl_get_version;
        c.set_window_theme = f.set_window_theme;
        c.set_window_composition_attribute = f.set_window_composition_attribute;
        return c;
    }();
    return calls;
}

toolkit::Theme system_theme(const ThemeCalls& os) {
    const bool dark_mode = os.should_apps_use_dark_mode && os.should_apps_use_dark_mode() != 0;
    return dark_mode && !high_contrast_on(os) ? toolkit::Theme::dark : toolkit::Theme::light;
}

bool supports_dark_title_bar(const ThemeCalls& os) {
    if (!os.rtl_get_version) return false;
    OSVERSIONINFOW v{};
    v.dwOSVersionInfoSize = sizeof v;
    if (os.rtl_get_version(&v) != 0) return false;
    return v.dwMajorVersion == 10 && v.dwMinorVersion == 0 &&
           v.dwBuildNumber >= first_build_with_dark_title_bars;
}

toolkit::Theme apply_window_theme(HWND hwnd, const ThemeCalls& os) {
    // The dark-mode calls are undocumented and only known to work from this build on; before it,
    // the title bar keeps what the OS draws by default.
    if (!supports_dark_title_bar(os)) return toolkit::Theme::light;
    const toolkit::Theme wanted = system_theme(os);
    const bool dark = wanted == toolkit::Theme::dark;
    if (!os.set_window_theme ||
        os.set_window_theme(hwnd, dark ? L"DarkMode_Explorer" : L"", nullptr) != S_OK)
        return toolkit::Theme::light;
    if (!os.set_window_composition_attribute) return toolkit::Theme::light;
    BOOL use_dark = dark ? TRUE : FALSE;
    WindowCompositionAttributeData data{wca_use_dark_mode_colors, &use_dark, sizeof use_dark};
    if (!os.set_window_composition_attribute(hwnd, &data)) return toolkit::Theme::light;
    return wanted;
}

void ThemeFollower::start(HWND hwnd) {
    window_theme_ = apply_window_theme(hwnd, *os_);
    system_theme_ = win32::system_theme(*os_);
}

bool ThemeFollower::settings_changed(HWND hwnd) {
    // Themed again on every broadcast, changed or not: the call is cheap and the OS may have
    // dropped the frame's theme along with whatever setting changed.
    const toolkit::Theme now = apply_window_theme(hwnd, *os_);
    if (now == window_theme_) return false;
    window_theme_ = now;
    system_theme_ = now;
    return true;
}

}  // namespace win32
