#include "win32/dpi.hpp"

#include <cmath>
#include <optional>

#include "runner/limits.hpp"
#include "win32/os_functions.hpp"
#include "win32/win32_window.hpp"

namespace win32 {

namespace {
// The DPI_AWARENESS_CONTEXT values are pseudo handles; MinGW's headers may lack them.
const DpiAwarenessContext per_monitor_aware_v2 = reinterpret_cast<DpiAwarenessContext>(-4);
const DpiAwarenessContext per_monitor_aware = reinterpret_cast<DpiAwarenessContext>(-3);
constexpr int process_per_monitor_dpi_aware = 2;
constexpr int mdt_effective_dpi = 0;
}  // namespace

DpiAwareness set_process_dpi_awareness(const OsFunctions& os) {
    if (os.set_process_dpi_awareness_context) {
        // V2 is unknown before Windows 10 1703 (and to Wine 8), which then accept the first
        // version; "access denied" means the awareness was set before, by the manifest.
        for (const DpiAwarenessContext context : {per_monitor_aware_v2, per_monitor_aware}) {
            if (os.set_process_dpi_awareness_context(context)) return DpiAwareness::set;
            if (GetLastError() == ERROR_ACCESS_DENIED) return DpiAwareness::already_set;
        }
        return DpiAwareness::refused;
    }
    if (os.set_process_dpi_awareness) {
        const HRESULT hr = os.set_process_dpi_awareness(process_per_monitor_dpi_aware);
        if (SUCCEEDED(hr)) return DpiAwareness::set;
        return hr == E_ACCESSDENIED ? DpiAwareness::already_set : DpiAwareness::refused;
    }
    if (os.set_process_dpi_aware)
        return os.set_process_dpi_aware() ? DpiAwareness::set : DpiAwareness::refused;
    return DpiAwareness::unavailable;
}

void set_process_dpi_awareness() {
    set_process_dpi_awareness(os_functions());
}

UINT window_dpi(HWND hwnd) {
    const OsFunctions& os = os_functions();
    if (os.get_dpi_for_window) {
        const UINT dpi = os.get_dpi_for_window(hwnd);
        return dpi ? dpi : default_dpi;
    }
    if (os.get_dpi_for_monitor) {
        UINT x = 0, y = 0;
        HMONITOR monitor = MonitorFromWindow(hwnd, MONITOR_DEFAULTTONEAREST);
        if (SUCCEEDED(os.get_dpi_for_monitor(monitor, mdt_effective_dpi, &x, &y)) && x) return x;
        return default_dpi;
    }
    if (os.is_process_dpi_aware && os.is_process_dpi_aware()) {
        HDC dc = GetDC(hwnd);
        const int dpi = dc ? GetDeviceCaps(dc, LOGPIXELSX) : 0;
        if (dc) ReleaseDC(hwnd, dc);
        if (dpi > 0) return static_cast<UINT>(dpi);
    }
    return default_dpi;
}

void enable_non_client_dpi_scaling(HWND hwnd) {
    // Wine refuses it (error 120); the frame then simply keeps the system's scaling.
    if (auto enable = os_functions().enable_non_client_dpi_scaling) enable(hwnd);
}

SIZE outer_size_for_client(int width, int height, DWORD style, DWORD ex_style, UINT dpi) {
    RECT r{0, 0, width, height};
    const OsFunctions& os = os_functions();
    if (!(os.adjust_window_rect_ex_for_dpi &&
          os.adjust_window_rect_ex_for_dpi(&r, style, FALSE, ex_style, dpi)))
        AdjustWindowRectEx(&r, style, FALSE, ex_style);
    return SIZE{r.right - r.left, r.bottom - r.top};
}

}  // namespace win32

namespace win32 {

namespace {
PixelRect pixel_rect(const RECT& r) {
    return {r.left, r.top, r.right, r.bottom};
}

MonitorArea monitor_area(HMONITOR monitor) {
    MonitorArea m;
    m.id = monitor;
    MONITORINFO info{};
    info.cbSize = sizeof info;
    if (monitor && GetMonitorInfoW(monitor, &info)) m.area = pixel_rect(info.rcMonitor);
    return m;
}
}  // namespace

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
    if (!suggested && !GetWindowRect(hwnd, &current)) return;
    const PixelRect hint = pixel_rect(suggested ? *suggested : current);
    PixelRect outer = outer_rect_for_client(hint, frame_insets(style, ex_style, dpi), client);
    if (moving_or_sizing && suggested) {
        POINT cursor{};
        if (GetCursorPos(&cursor)) outer = keep_cursor_in_place(outer, hint, cursor.x);
    }
    // The new size may reach onto a monitor of another DPI, which would send the window back and
    // forth between the two; it is walked back onto the monitor the system moved it to.
    const MonitorArea home = monitor_area(MonitorFromWindow(hwnd, MONITOR_DEFAULTTONULL));
    outer = walk_onto_monitor(outer, home, [](const PixelRect& r) {
        const RECT rect{r.left, r.top, r.right, r.bottom};
        return monitor_area(MonitorFromRect(&rect, MONITOR_DEFAULTTONULL));
    });
    SetWindowPos(hwnd, nullptr, outer.left, outer.top, outer.width(), outer.height(),
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

void rename_queued_dpi_change(MSG& msg) {
    if (msg.message != WM_DPICHANGED) return;
    msg.message = queued_dpi_change_message;
    msg.wParam = 0;
    msg.lParam = 0;
}

namespace {

thread_local int foreign_loops = 0;
thread_local HHOOK foreign_loop_hook = nullptr;

LRESULT CALLBACK rename_in_foreign_loop(int code, WPARAM removed, LPARAM message) {
    // Renamed only as it leaves the queue: a look without removing it sees it unchanged.
    if (code == HC_ACTION && removed == PM_REMOVE)
        rename_queued_dpi_change(*reinterpret_cast<MSG*>(message));
    return CallNextHookEx(nullptr, code, removed, message);
}

}  // namespace

ForeignLoopScope::ForeignLoopScope() {
    if (foreign_loops++ == 0)
        foreign_loop_hook = SetWindowsHookExW(WH_GETMESSAGE, &rename_in_foreign_loop, nullptr,
                                              GetCurrentThreadId());
}

ForeignLoopScope::~ForeignLoopScope() {
    if (--foreign_loops == 0 && foreign_loop_hook) {
        UnhookWindowsHookEx(foreign_loop_hook);
        foreign_loop_hook = nullptr;
    }
}

bool queued_dpi_changes_renamed() {
    return foreign_loops == 0 || foreign_loop_hook != nullptr;
}

}  // namespace win32

// The window's side of WM_DPICHANGED, kept beside the rest of the DPI handling.
namespace win32 {

void Win32Window::on_dpi_changed(HWND hwnd, UINT dpi, const RECT* suggested) {
    // A DPI of 0 would make the scale factor 0 and every length in points infinite: such a
    // message is ignored. Any other DPI is held to the scale factors every layer accepts. The
    // same DPI again changes nothing.
    const std::optional<double> bounded =
        runner::limits::scale_factor(static_cast<double>(dpi) / default_dpi);
    if (!bounded) return;
    dpi = static_cast<UINT>(std::lround(*bounded * default_dpi));
    if (dpi == dpi_) return;
    const double old_scale = static_cast<double>(dpi_) / default_dpi;
    const double new_scale = static_cast<double>(dpi) / default_dpi;
    dpi_ = dpi;
    // This layer has no full-screen mode, so only a maximised window keeps its pixels.
    const runner::PixelSize size =
        runner::limits::size_after_scale_change(client_size_, old_scale, new_scale, maximized_);
    if (size != client_size_) maximized_ = false;
    client_size_ = size;
    // Reported before the window moves: the resize that follows draws a frame at once, and that
    // frame must already be laid out at the new scale.
    handler_.window_info_changed();
    place_after_dpi_change(hwnd, suggested, size, dpi, moving_or_sizing_);
}

}  // namespace win32
