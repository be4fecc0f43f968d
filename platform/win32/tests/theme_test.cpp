// The theme rules with made-up OS answers, and the real window's response to a settings broadcast.
#include "win32/theme.hpp"
#include "runner/testing/quiet_event_handler.hpp"

#include <gtest/gtest.h>

#include <string>

#include "win32/win32_layer.hpp"
#include "win32/win32_window.hpp"

namespace win32 {
namespace {

using toolkit::Theme;

// What the faked OS answers, and what it was asked. The fakes are plain function pointers, so
// they read and write this one object.
struct FakeOs {
    // The defaults describe a system where dark theming succeeds from start to end, so a test only
    // has to change the answer it is about.
    bool dark_mode = true;
    // query_fails makes the call itself return FALSE and leaves the caller's structure unwritten,
    // which is different from a successful answer of "off".
    enum class HighContrast { off, on, query_fails } high_contrast = HighContrast::off;
    LONG version_status = 0;
    DWORD major = 10, minor = 0, build = 17763;
    HRESULT set_window_theme_result = S_OK;
    BOOL composition_result = TRUE;

    int set_window_theme_calls = 0;
    // Starts as a text no fake records, so "never called" differs from a null name, recorded as
    // "(null)", and from the empty name expected for light.
    std::wstring theme_name = L"(none)";
    int composition_calls = 0;
    DWORD attribute = 0;
    SIZE_T size = 0;
    // Neither TRUE nor FALSE until the composition call writes it, so an unwritten flag cannot
    // pass for either expected value.
    BOOL dark_flag = -1;
};
// Shared by all the fakes and outlives each test, so counters and answers carry over unless it is
// assigned afresh.
FakeOs fake;

BOOLEAN WINAPI fake_dark_mode() {
    return fake.dark_mode ? 1 : 0;
}
BOOL WINAPI fake_spi(UINT action, UINT, void* value, UINT) {
    // Any action other than the high-contrast query is refused too, so asking for the wrong
    // setting looks like a failed query.
    if (action != SPI_GETHIGHCONTRAST || fake.high_contrast == FakeOs::HighContrast::query_fails)
        return FALSE;
    auto* hc = static_cast<HIGHCONTRASTA*>(value);
    // Other flags set: only "high contrast on" may count.
    hc->dwFlags = HCF_AVAILABLE | HCF_HOTKEYACTIVE;
    if (fake.high_contrast == FakeOs::HighContrast::on) hc->dwFlags |= HCF_HIGHCONTRASTON;
    return TRUE;
}
LONG WINAPI fake_rtl_get_version(OSVERSIONINFOW* v) {
    // On failure the version fields stay untouched, so the build set in a failing case never
    // reaches the caller.
    if (fake.version_status != 0) return fake.version_status;
    v->dwMajorVersion = fake.major;
    v->dwMinorVersion = fake.minor;
    v->dwBuildNumber = fake.build;
    return 0;
}
HRESULT WINAPI fake_set_window_theme(HWND, LPCWSTR name, LPCWSTR ids) {
    ++fake.set_window_theme_calls;
    fake.theme_name = name ? name : L"(null)";
    // A non-fatal check inside the fake: a wrong id list fails the running test, but the call
    // still returns its configured result.
    EXPECT_EQ(ids, nullptr);
    return fake.set_window_theme_result;
}
BOOL WINAPI fake_composition(HWND, WindowCompositionAttributeData* data) {
    ++fake.composition_calls;
    fake.attribute = data->attribute;
    fake.size = data->size;
    // The flag is copied out during the call, because the pointer may lead to a local of the
    // caller that is gone by the time the test checks it.
    fake.dark_flag = *static_cast<const BOOL*>(data->data);
    return fake.composition_result;
}

// Returns a new table by value, so a test can null one entry to play a missing export without
// touching other tables. The initialisers are positional and must follow the member order of
// ThemeCalls.
ThemeCalls all_calls() {
    return {&fake_dark_mode, &fake_spi, &fake_rtl_get_version, &fake_set_window_theme,
            &fake_composition};
}

class ThemeRules : public ::testing::Test {
  protected:
    // Without this reset, the answers and call counts left by one test would leak into the next.
    void SetUp() override { fake = FakeOs{}; }
};

// Dark needs the export present, its answer true, and high contrast not known to be on. A failed
// high-contrast query counts as off, so that case stays dark, while a missing export gives light
// even though the fake's setting is dark.
TEST_F(ThemeRules, SystemThemeIsDarkOnlyWhenAppsUseDarkModeAndHighContrastIsOff) {
    using HC = FakeOs::HighContrast;
    struct Case {
        const char* what;
        bool export_present;  // a missing library leaves the export missing too
        bool dark_mode;
        HC high_contrast;
        Theme expected;
    };
    const Case cases[] = {
        {"dark, high contrast off", true, true, HC::off, Theme::dark},
        {"dark, high contrast on", true, true, HC::on, Theme::light},
        {"dark, high-contrast query fails", true, true, HC::query_fails, Theme::dark},
        {"light", true, false, HC::off, Theme::light},
        {"export missing", false, true, HC::off, Theme::light},
    };
    for (const Case& c : cases) {
        fake.dark_mode = c.dark_mode;
        fake.high_contrast = c.high_contrast;
        ThemeCalls os = all_calls();
        if (!c.export_present) os.should_apps_use_dark_mode = nullptr;
        EXPECT_EQ(system_theme(os), c.expected) << c.what;
    }
}

// Major and minor must equal 10 and 0, and the build must be at least 17763. Build 17762 misses by
// one, while 10.1.20000 and 11.0.22000 fail despite their higher builds, so a plain "this version
// or later" comparison would break these cases.
TEST_F(ThemeRules, DarkTitleBarsNeedWindows10Build17763) {
    struct Case {
        const char* what;
        bool present;
        LONG status;
        DWORD major, minor, build;
        bool expected;
    };
    const Case cases[] = {
        {"10.0.17763", true, 0, 10, 0, 17763, true},
        {"10.0.22631", true, 0, 10, 0, 22631, true},
        {"10.0.17762", true, 0, 10, 0, 17762, false},
        {"6.1.7601 (Wine's default)", true, 0, 6, 1, 7601, false},
        {"10.1.20000", true, 0, 10, 1, 20000, false},
        {"11.0.22000", true, 0, 11, 0, 22000, false},
        {"call fails", true, static_cast<LONG>(0xC0000001), 10, 0, 19045, false},
        {"function missing", false, 0, 10, 0, 19045, false},
    };
    for (const Case& c : cases) {
        fake.version_status = c.status;
        fake.major = c.major;
        fake.minor = c.minor;
        fake.build = c.build;
        ThemeCalls os = all_calls();
        if (!c.present) os.rtl_get_version = nullptr;
        EXPECT_EQ(supports_dark_title_bar(os), c.expected) << c.what;
    }
}

// The expected counts pin the order: version check, then SetWindowTheme, then the composition
// call, stopping at the first failure with light as the result. An old build gives 0 and 0 calls,
// a failing SetWindowTheme 1 and 0, a failing composition call 1 and 1. S_FALSE must count as
// failure although SUCCEEDED would accept it.
TEST_F(ThemeRules, WindowThemeIsAppliedWithBothCallsAndFallsBackToLight) {
    struct Case {
        const char* what;
        bool dark_mode;
        DWORD build;
        bool set_theme_present;
        HRESULT set_theme_result;
        bool composition_present;
        BOOL composition_result;
        Theme expected;
        int set_theme_calls, composition_calls;
    };
    const Case cases[] = {
        {"dark", true, 17763, true, S_OK, true, TRUE, Theme::dark, 1, 1},
        {"light", false, 17763, true, S_OK, true, TRUE, Theme::light, 1, 1},
        {"old build: nothing applied", true, 17762, true, S_OK, true, TRUE, Theme::light, 0, 0},
        {"SetWindowTheme fails", true, 17763, true, E_FAIL, true, TRUE, Theme::light, 1, 0},
        {"SetWindowTheme gives S_FALSE", true, 17763, true, S_FALSE, true, TRUE, Theme::light, 1,
         0},
        {"SetWindowTheme missing", true, 17763, false, S_OK, true, TRUE, Theme::light, 0, 0},
        {"composition fails", true, 17763, true, S_OK, true, FALSE, Theme::light, 1, 1},
        {"composition missing", true, 17763, true, S_OK, false, TRUE, Theme::light, 1, 0},
    };
    for (const Case& c : cases) {
        // SetUp runs once per test, not per case, so the call counts must be cleared here or they
        // would add up across the table.
        fake = FakeOs{};
        fake.dark_mode = c.dark_mode;
        fake.build = c.build;
        fake.set_window_theme_result = c.set_theme_result;
        fake.composition_result = c.composition_result;
        ThemeCalls os = all_calls();
        if (!c.set_theme_present) os.set_window_theme = nullptr;
        if (!c.composition_present) os.set_window_composition_attribute = nullptr;
        // A null window is enough, since the fakes ignore the handle.
        EXPECT_EQ(apply_window_theme(nullptr, os), c.expected) << c.what;
        EXPECT_EQ(fake.set_window_theme_calls, c.set_theme_calls) << c.what;
        EXPECT_EQ(fake.composition_calls, c.composition_calls) << c.what;
        // The name follows the theme asked for, not the result: a dark request that ends in light
        // still passed DarkMode_Explorer.
        if (fake.set_window_theme_calls) {
            EXPECT_EQ(fake.theme_name, c.dark_mode ? L"DarkMode_Explorer" : L"") << c.what;
        }
        if (fake.composition_calls) {
            EXPECT_EQ(fake.attribute, 26u) << c.what;
            // Four bytes is sizeof(BOOL), the type the fake reads through the data pointer.
            EXPECT_EQ(fake.size, 4u) << c.what;
            EXPECT_EQ(fake.dark_flag, c.dark_mode ? TRUE : FALSE) << c.what;
        }
    }
}

TEST_F(ThemeRules, ABroadcastReportsAChangeOnlyWhenTheWindowThemeChanges) {
    const ThemeCalls os = all_calls();
    fake.dark_mode = false;
    ThemeFollower follower(os);
    follower.start(nullptr);
    EXPECT_EQ(follower.system_theme(), Theme::light);

    // An unrelated setting: themed again, nothing to report.
    EXPECT_FALSE(follower.settings_changed(nullptr));
    // One call came from start and one from the broadcast: the theme is applied again even when
    // the setting has not changed.
    EXPECT_EQ(fake.set_window_theme_calls, 2);
    EXPECT_EQ(follower.system_theme(), Theme::light);

    fake.dark_mode = true;
    EXPECT_TRUE(follower.settings_changed(nullptr));
    EXPECT_EQ(follower.system_theme(), Theme::dark);
    EXPECT_EQ(follower.window_theme(), Theme::dark);
    // The previous broadcast already took in the switch to dark, so a repeat with the same answer
    // is not reported again.
    EXPECT_FALSE(follower.settings_changed(nullptr));

    fake.dark_mode = false;
    EXPECT_TRUE(follower.settings_changed(nullptr));
    EXPECT_EQ(follower.system_theme(), Theme::light);
}

TEST_F(ThemeRules, WhileTheTitleBarCannotBeThemedTheViewKeepsItsStartingTheme) {
    // Dark at start, but the composition call fails: the title bar counts as light, and a later
    // switch of the setting yields light again, so nothing is ever reported.
    fake.composition_result = FALSE;
    const ThemeCalls os = all_calls();
    ThemeFollower follower(os);
    follower.start(nullptr);
    // The two values part here: the system theme comes from the setting, the window theme from
    // what could really be applied.
    EXPECT_EQ(follower.system_theme(), Theme::dark);
    EXPECT_EQ(follower.window_theme(), Theme::light);
    fake.dark_mode = false;
    // The window theme goes from light to light, so there is no change to report and the stored
    // system theme is not refreshed, although the setting is now light.
    EXPECT_FALSE(follower.settings_changed(nullptr));
    fake.dark_mode = true;
    EXPECT_FALSE(follower.settings_changed(nullptr));
    EXPECT_EQ(follower.system_theme(), Theme::dark);

    // Below build 17763 likewise: the start comes from the system setting alone.
    fake = FakeOs{};
    // The reset above made the composition call succeed again, so the build number alone prevents
    // theming here, and SetWindowTheme is not reached.
    fake.build = 17134;
    ThemeFollower old_system(os);
    old_system.start(nullptr);
    EXPECT_EQ(old_system.system_theme(), Theme::dark);
    EXPECT_EQ(fake.set_window_theme_calls, 0);
    fake.dark_mode = false;
    EXPECT_FALSE(old_system.settings_changed(nullptr));
    // The setting is light at this point, so dark can only be the value kept from the start.
    EXPECT_EQ(old_system.system_theme(), Theme::dark);
}

struct InfoRecorder : runner::testing::QuietEventHandler {
    int info_changes = 0;
    void window_info_changed() override { ++info_changes; }
};

TEST(WindowTheme, TheRealWindowStartsWithTheSystemThemeAndIgnoresAnUnchangedBroadcast) {
    auto loop = Win32Layer::instance();
    ASSERT_TRUE(loop);
    // Declared before the window that is given it as handler, so it is destroyed after that
    // window.
    InfoRecorder recorder;
    runner::WindowAttributes a;
    a.title = "Velomire";
    auto w = Win32Window::create(a, recorder);
    ASSERT_TRUE(w) << w.error().details;
    // Asked of the real system, so the test holds on a machine set to dark as well as on one set
    // to light.
    const Theme start = system_theme(system_theme_calls());
    EXPECT_EQ((*w)->info().system_theme, start);

    // SendMessageW to a window of the calling thread runs its window procedure before returning,
    // so the count can be checked at once without pumping messages.
    SendMessageW((*w)->hwnd(), WM_SETTINGCHANGE, 0, reinterpret_cast<LPARAM>(L"ImmersiveColorSet"));
    // Whatever this system says, asking again gives the same title-bar theme: no change.
    EXPECT_EQ(recorder.info_changes, 0);
    EXPECT_EQ((*w)->info().system_theme, start);
}

}  // namespace
}  // namespace win32
