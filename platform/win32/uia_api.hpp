#pragma once
// The UI Automation provider interfaces and identifiers.
// Workaround(MinGW): the few that MinGW-w64's headers lack are declared here under the values
// Windows documents.
#include <windows.h>
// After windows.h, which they need.
#include <ole2.h>
#include <uiautomationclient.h>
#include <uiautomationcore.h>

namespace win32::uia {

// Control types, events and values missing from MinGW-w64 10's headers.
inline constexpr int window_control_type = 50032;        // UIA_WindowControlTypeId
inline constexpr int progress_bar_control_type = 50012;  // UIA_ProgressBarControlTypeId
inline constexpr int focus_changed_event = 20005;        // UIA_AutomationFocusChangedEventId
inline constexpr int layout_invalidated_event = 20008;   // UIA_LayoutInvalidatedEventId
inline constexpr int live_setting_off = 0;               // LiveSetting Off

// Workaround(MinGW): from <uiautomationcoreapi.h>, which does not compile as C++ in MinGW-w64 10
// (a parameter is named `new`).
inline constexpr HRESULT element_not_available = static_cast<HRESULT>(0x80040201);
inline constexpr int append_runtime_id = 3;  // UiaAppendRuntimeId
inline constexpr LONG root_object_id = -25;  // UiaRootObjectId

}  // namespace win32::uia
