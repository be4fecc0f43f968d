#include "win32/dpi.hpp"

#include <initializer_list>

#include "win32/handles.hpp"
#include "win32/os_functions.hpp"

namespace win32 {

namespace {
// Workaround(MinGW): the DPI_AWARENESS_CONTEXT values, pseudo handles its headers may lack.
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
        const UniqueDc dc = window_dc(hwnd);
        const int dpi = dc ? GetDeviceCaps(dc.get(), LOGPIXELSX) : 0;
        if (dpi > 0) return static_cast<UINT>(dpi);
    }
    return default_dpi;
}

void enable_non_client_dpi_scaling(HWND hwnd) {
    // Workaround(Wine): it refuses this (error 120), so the result is not read; the frame then
    // simply keeps the system's scaling.
    if (auto enable = os_functions().enable_non_client_dpi_scaling) enable(hwnd);
}

}  // namespace win32
