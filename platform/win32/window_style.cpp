/*
 * Maps window attributes to Win32 style bits and to the command that first shows the window.
 */
#include "win32/window_style.hpp"

namespace win32 {

WindowStyle window_style_for(const runner::WindowAttributes& a) {
    WindowStyle s;
    s.style = WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
    // Full screen takes the popup branch even with decorations on, so the resize and button
    // settings have no effect there.
    if (a.decorations && !a.fullscreen) {
        s.style |= WS_OVERLAPPEDWINDOW;
        const auto without = [&s](DWORD bits) { s.style &= ~bits; };
        // A fixed-size window loses its maximise box even when that button is enabled.
        if (!a.resizable) without(WS_THICKFRAME | WS_MAXIMIZEBOX);
        if (!a.buttons.minimize) without(WS_MINIMIZEBOX);
        if (!a.buttons.maximize) without(WS_MAXIMIZEBOX);
    } else {
        s.style |= WS_POPUP;
    }
    // Without WS_EX_APPWINDOW, and owned by a hidden window, a window gets no taskbar button.
    if (a.taskbar) s.ex_style |= WS_EX_APPWINDOW;
    if (a.level == runner::WindowLevel::always_on_top) s.ex_style |= WS_EX_TOPMOST;
    return s;
}

int show_command_for(const runner::WindowAttributes& a) {
    if (a.maximized && !a.fullscreen) return SW_SHOWMAXIMIZED;
    return a.activate ? SW_SHOWNORMAL : SW_SHOWNOACTIVATE;
}

}  // namespace win32
