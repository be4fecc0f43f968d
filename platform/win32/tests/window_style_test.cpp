// The styles and show command that each window attribute becomes; the defaults must stay exactly
// those of the ordinary window the program always had.
#include "win32/window_style.hpp"

#include <gtest/gtest.h>

#include <functional>

namespace win32 {
namespace {

constexpr DWORD clip = WS_CLIPSIBLINGS | WS_CLIPCHILDREN;

struct Case {
    const char* name;
    std::function<void(runner::WindowAttributes&)> set;
    DWORD style;
    DWORD ex_style;
    int show;
};

TEST(WindowStyle, EachAttributeBecomesItsStyleBitsAndNothingElse) {
    using A = runner::WindowAttributes;
    const Case cases[] = {
        {"defaults", [](A&) {}, clip | WS_OVERLAPPEDWINDOW, WS_EX_APPWINDOW, SW_SHOWNORMAL},
        {"fixed size", [](A& a) { a.resizable = false; },
         clip | (WS_OVERLAPPEDWINDOW & ~(WS_THICKFRAME | WS_MAXIMIZEBOX)), WS_EX_APPWINDOW,
         SW_SHOWNORMAL},
        {"no minimise or maximise button",
         [](A& a) {
             a.buttons.minimize = false;
             a.buttons.maximize = false;
         },
         clip | (WS_OVERLAPPEDWINDOW & ~(WS_MINIMIZEBOX | WS_MAXIMIZEBOX)), WS_EX_APPWINDOW,
         SW_SHOWNORMAL},
        // The close button is the class's (CS_NOCLOSE), not a style.
        {"no close button", [](A& a) { a.buttons.close = false; }, clip | WS_OVERLAPPEDWINDOW,
         WS_EX_APPWINDOW, SW_SHOWNORMAL},
        {"no decorations", [](A& a) { a.decorations = false; }, clip | WS_POPUP, WS_EX_APPWINDOW,
         SW_SHOWNORMAL},
        {"full screen wins over maximised",
         [](A& a) {
             a.fullscreen = true;
             a.maximized = true;
         },
         clip | WS_POPUP, WS_EX_APPWINDOW, SW_SHOWNORMAL},
        {"maximised", [](A& a) { a.maximized = true; }, clip | WS_OVERLAPPEDWINDOW, WS_EX_APPWINDOW,
         SW_SHOWMAXIMIZED},
        {"not activated", [](A& a) { a.activate = false; }, clip | WS_OVERLAPPEDWINDOW,
         WS_EX_APPWINDOW, SW_SHOWNOACTIVATE},
        {"on top, no taskbar button",
         [](A& a) {
             a.level = runner::WindowLevel::always_on_top;
             a.taskbar = false;
         },
         clip | WS_OVERLAPPEDWINDOW, WS_EX_TOPMOST, SW_SHOWNORMAL},
        // Kept at the bottom by the window procedure, not by a style.
        {"at the bottom", [](A& a) { a.level = runner::WindowLevel::always_on_bottom; },
         clip | WS_OVERLAPPEDWINDOW, WS_EX_APPWINDOW, SW_SHOWNORMAL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        runner::WindowAttributes a;
        c.set(a);
        const WindowStyle s = window_style_for(a);
        EXPECT_EQ(s.style, c.style);
        EXPECT_EQ(s.ex_style, c.ex_style);
        EXPECT_EQ(show_command_for(a), c.show);
    }
}

}  // namespace
}  // namespace win32
