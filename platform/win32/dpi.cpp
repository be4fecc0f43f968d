#include "win32/dpi.hpp"

#include "win32/os_functions.hpp"

namespace win32 {

namespace {
// The DPI_AWARENESS_CONTEXT values are pseudo handles; MinGW's headers may lack them.
const DpiAwarenessContext per_monitor_aware_v2 = reinterpret_cast<DpiAwarenessContext>(-4);
const DpiAwarenessContext per_monitor_aware = reinterpret_cast<DpiAwarenessContext>(-3);
constexpr int process_per_monitor_dpi_aware = 2;
constexpr int mdt_effective_dpi = 0;
}  // namespace

void set_process_dpi_awareness() {
    const OsFunctions& os = os_functions();
    if (os.set_process_dpi_awareness_context) {
        // V2 is unknown before Windows 10 1703 (and to Wine 8), which then accept the first
        // version.
        if (!os.set_process_dpi_awareness_context(per_monitor_aware_v2))
            os.set_process_dpi_awareness_context(per_monitor_aware);
    } else if (os.set_process_dpi_awareness) {
        os.set_process_dpi_awareness(process_per_monitor_dpi_aware);
    } else if (os.set_process_dpi_aware) {
        os.set_process_dpi_aware();
    }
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
