/*
 * Works out the frame around a client area and places the window after a DPI change. The frame is
 * found by growing an empty rectangle. Placement turns a starting rectangle and a client size into
 * an outer rectangle, then corrects it in turn for the cursor and for the monitor before a single
 * SetWindowPos call.
 */
#include "win32/window_frame.hpp"

#include "win32/os_functions.hpp"

namespace win32 {

namespace {
ScreenRect screen_rect(const RECT& r) {
    return {r.left, r.top, r.right, r.bottom};
}

MonitorArea monitor_area(HMONITOR monitor) {
    MonitorArea m;
    m.id = monitor;
    MONITORINFO info{};
    info.cbSize = sizeof info;
    // With no monitor, or when the query fails, the area keeps its default value.
    if (monitor && GetMonitorInfoW(monitor, &info)) m.area = screen_rect(info.rcMonitor);
    return m;
}
}  // namespace

// The empty rectangle grows outward, so left and top come back negative: (-8, -31, 8, 8) gives
// insets of 8, 31, 8 and 8. The fallback call takes no DPI, so its frame may not match `dpi`.
FrameInsets frame_insets(DWORD style, DWORD ex_style, UINT dpi) {
    RECT r{0, 0, 0, 0};
    const OsFunctions& os = os_functions();
    if (!(os.adjust_window_rect_ex_for_dpi &&
          os.adjust_window_rect_ex_for_dpi(&r, style, FALSE, ex_style, dpi)))
        AdjustWindowRectEx(&r, style, FALSE, ex_style);
    return {-r.left, -r.top, r.right, r.bottom};
}

void place_after_dpi_change(HWND hwnd, const RECT* suggested, runner::PixelSize client, UINT dpi,
                            bool moving_or_sizing) {
    const auto style = static_cast<DWORD>(GetWindowLongPtrW(hwnd, GWL_STYLE));
    const auto ex_style = static_cast<DWORD>(GetWindowLongPtrW(hwnd, GWL_EXSTYLE));
    RECT current{};
    // With neither rectangle to start from, the window stays where it is.
    if (!suggested && !GetWindowRect(hwnd, &current)) return;
    const ScreenRect hint = screen_rect(suggested ? *suggested : current);
    ScreenRect outer = outer_rect_for_client(hint, frame_insets(style, ex_style, dpi), client);
    if (moving_or_sizing && suggested) {
        POINT cursor{};
        if (GetCursorPos(&cursor)) outer = keep_cursor_in_place(outer, hint, cursor.x);
    }
    // The new size may reach onto a monitor of another DPI, which would send the window back and
    // forth between the two; it is walked back onto the monitor the system moved it to.
    const MonitorArea home = monitor_area(MonitorFromWindow(hwnd, MONITOR_DEFAULTTONULL));
    outer = walk_onto_monitor(outer, home, [](const ScreenRect& r) {
        const RECT rect{r.left, r.top, r.right, r.bottom};
        return monitor_area(MonitorFromRect(&rect, MONITOR_DEFAULTTONULL));
    });
    // The window procedure can be re-entered from inside this call, since it sends the size and
    // position messages before it returns.
    SetWindowPos(hwnd, nullptr, outer.left, outer.top, outer.width(), outer.height(),
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

SIZE outer_size_for_client(int width, int height, DWORD style, DWORD ex_style, UINT dpi) {
    const FrameInsets f = frame_insets(style, ex_style, dpi);
    return SIZE{width + f.left + f.right, height + f.top + f.bottom};
}

}  // namespace win32
