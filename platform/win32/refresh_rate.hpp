#pragma once
// The refresh rate of the monitor a window is on: the monitor's current display mode, else the
// desktop composition's rate, held to limits::refresh_rate's range (60 where neither says).
#include <windows.h>

#include <optional>

namespace win32 {

// A display mode's dmDisplayFrequency in Hz; 0 and 1 mean "the hardware's default" and say
// nothing.
std::optional<double> mode_frequency(DWORD display_frequency);
// A rate given as a fraction (DWM's rateRefresh); unset when the denominator is 0.
std::optional<double> rational_rate(UINT32 numerator, UINT32 denominator);

// Asks the system now: EnumDisplaySettingsW for the monitor's device, then
// DwmGetCompositionTimingInfo.
double monitor_refresh_rate(HMONITOR monitor);

}  // namespace win32
