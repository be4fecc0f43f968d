/*
 * Turns raw system values into optional rates and tries the sources in order; a failed call or
 * unusable mode falls through to the next.
 */
#include "win32/refresh_rate.hpp"

#include "runner/limits.hpp"
#include "win32/os_functions.hpp"

namespace win32 {

std::optional<double> mode_frequency(DWORD display_frequency) {
    if (display_frequency <= 1) return std::nullopt;
    return static_cast<double>(display_frequency);
}

std::optional<double> rational_rate(UINT32 numerator, UINT32 denominator) {
    // Floating-point division would yield infinity or NaN here; 60000/1001 gives about 59.94.
    if (denominator == 0) return std::nullopt;
    return static_cast<double>(numerator) / static_cast<double>(denominator);
}

double monitor_refresh_rate(HMONITOR monitor) {
    MONITORINFOEXW info{};
    // The EX size makes GetMonitorInfoW fill szDevice too, which the mode query needs.
    info.cbSize = sizeof info;
    if (monitor && GetMonitorInfoW(monitor, &info)) {
        DEVMODEW mode{};
        mode.dmSize = sizeof mode;
        if (EnumDisplaySettingsW(info.szDevice, ENUM_CURRENT_SETTINGS, &mode)) {
            const std::optional<double> hz = mode_frequency(mode.dmDisplayFrequency);
            // A mode counts only if the limit leaves it unchanged; otherwise DWM is asked rather
            // than returning an adjusted value.
            if (hz && runner::limits::refresh_rate(hz) == *hz) return *hz;
        }
    }
    if (const auto timing_info = dwm_functions().get_composition_timing_info) {
        DWM_TIMING_INFO timing{};
        timing.cbSize = sizeof timing;
        if (SUCCEEDED(timing_info(nullptr, &timing)))
            return runner::limits::refresh_rate(
                rational_rate(timing.rateRefresh.uiNumerator, timing.rateRefresh.uiDenominator));
    }
    return runner::limits::default_refresh_rate;
}

}  // namespace win32
