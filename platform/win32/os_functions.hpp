#pragma once
// Optional OS functions, looked up by name at run time because older systems (and Wine) lack some
// of them. One table, resolved once on first use (thread-safe); a null entry means "not offered",
// and every caller takes the fallback written next to the entry.
#include <windows.h>
// After windows.h, which it needs.
#include <dwmapi.h>

// Declared in full by <uiautomationcore.h>, which only the accessibility bridge's files include.
struct IRawElementProviderSimple;

namespace win32 {

// Workaround(MinGW): declared here rather than taken from the SDK headers, which hide some of them
// behind _WIN32_WINNT or do not declare them at all in MinGW.
using DpiAwarenessContext = HANDLE;
using SetProcessDpiAwarenessContextFn = BOOL(WINAPI*)(DpiAwarenessContext);
using SetProcessDpiAwarenessFn = HRESULT(WINAPI*)(int awareness);
using SetProcessDPIAwareFn = BOOL(WINAPI*)();
using GetDpiForWindowFn = UINT(WINAPI*)(HWND);
using GetDpiForMonitorFn = HRESULT(WINAPI*)(HMONITOR, int dpi_type, UINT* x, UINT* y);
using EnableNonClientDpiScalingFn = BOOL(WINAPI*)(HWND);
using IsProcessDPIAwareFn = BOOL(WINAPI*)();
using AdjustWindowRectExForDpiFn = BOOL(WINAPI*)(RECT*, DWORD style, BOOL menu, DWORD ex_style,
                                                 UINT dpi);
// Theme. SetWindowCompositionAttribute's argument is undocumented, so declared here too.
struct WindowCompositionAttributeData {
    DWORD attribute;
    void* data;
    SIZE_T size;
};
// uxtheme's export #132 returns a C++ bool, one byte: only the low byte of the result counts.
using ShouldAppsUseDarkModeFn = BOOLEAN(WINAPI*)();
using RtlGetVersionFn = LONG(WINAPI*)(OSVERSIONINFOW* info);  // an NTSTATUS, 0 on success
using SetWindowThemeFn = HRESULT(WINAPI*)(HWND, LPCWSTR app_name, LPCWSTR id_list);
using SetWindowCompositionAttributeFn = BOOL(WINAPI*)(HWND, WindowCompositionAttributeData*);

struct OsFunctions {
    // --- DPI (user32 unless noted) ---
    // Windows 10 1703+. Fallback: SetProcessDpiAwareness.
    SetProcessDpiAwarenessContextFn set_process_dpi_awareness_context = nullptr;
    // shcore.dll, Windows 8.1+. Fallback: SetProcessDPIAware.
    SetProcessDpiAwarenessFn set_process_dpi_awareness = nullptr;
    // Vista+. Fallback: none, the process stays DPI-unaware.
    SetProcessDPIAwareFn set_process_dpi_aware = nullptr;
    // Windows 10 1607+. Fallback: GetDpiForMonitor.
    GetDpiForWindowFn get_dpi_for_window = nullptr;
    // shcore.dll, Windows 8.1+. Fallback: LOGPIXELSX of the window's DC if the process is aware.
    GetDpiForMonitorFn get_dpi_for_monitor = nullptr;
    // Windows 10 1607+. Fallback: none, the title bar is then not scaled by the system.
    EnableNonClientDpiScalingFn enable_non_client_dpi_scaling = nullptr;
    // Vista+. Fallback: treated as "not aware", so 96 DPI is assumed.
    IsProcessDPIAwareFn is_process_dpi_aware = nullptr;
    // Windows 10 1607+. Fallback: AdjustWindowRectEx, at the system's DPI.
    AdjustWindowRectExForDpiFn adjust_window_rect_ex_for_dpi = nullptr;

    // --- Theme (see theme.cpp) ---
    // ntdll. The real OS version, which GetVersionEx hides from programs without a manifest.
    // Fallback: no dark title bar, the window's theme stays light.
    RtlGetVersionFn rtl_get_version = nullptr;
    // uxtheme.dll (loaded with LoadLibraryA), export #132 by ordinal, Windows 10 1809+: whether
    // applications should use dark mode. Fallback (library or export missing): light.
    ShouldAppsUseDarkModeFn should_apps_use_dark_mode = nullptr;
    // uxtheme.dll, Vista+. Fallback: the title bar is left as the OS draws it; counts as light.
    SetWindowThemeFn set_window_theme = nullptr;
    // user32, undocumented. Fallback: the title bar is not switched; counts as light.
    SetWindowCompositionAttributeFn set_window_composition_attribute = nullptr;

    // UI Automation entry points live in their own table, UiaFunctions, below: their library is
    // loaded only when an assistive client first asks.
};

// The table, resolved on the first call; later calls return the same object.
const OsFunctions& os_functions();

// Whether the program runs under Wine (its ntdll exports wine_get_version), for the few places
// where Wine's behaviour and cost differ from Windows' and the program does otherwise there.
bool running_under_wine();

using DwmGetCompositionTimingInfoFn = HRESULT(WINAPI*)(HWND, DWM_TIMING_INFO*);

// The desktop window manager (dwmapi.dll) in a table of its own, resolved on the first call: only
// a monitor whose display mode names no refresh rate needs it, so most runs never load it.
struct DwmFunctions {
    // Vista+. Fallback: 60 Hz.
    DwmGetCompositionTimingInfoFn get_composition_timing_info = nullptr;
};
const DwmFunctions& dwm_functions();

using UiaReturnRawElementProviderFn = LRESULT(WINAPI*)(HWND, WPARAM, LPARAM,
                                                       IRawElementProviderSimple*);
using UiaHostProviderFromHwndFn = HRESULT(WINAPI*)(HWND, IRawElementProviderSimple**);
using UiaRaiseAutomationEventFn = HRESULT(WINAPI*)(IRawElementProviderSimple*, int event_id);
using UiaDisconnectProviderFn = HRESULT(WINAPI*)(IRawElementProviderSimple*);
// Workaround(MinGW): its headers declare CoIncrementMTAUsage only for Windows 8 and later; the
// cookie (CO_MTA_USAGE_COOKIE) is an opaque pointer.
using CoIncrementMtaUsageFn = HRESULT(WINAPI*)(void** cookie);
using CoInitializeExFn = HRESULT(WINAPI*)(void* reserved, DWORD flags);
using ObjectFromLresultFn = HRESULT(WINAPI*)(LRESULT, REFIID, WPARAM, void** object);

// UI Automation (uiautomationcore.dll) in a table of its own, resolved on the first call: the
// bridge asks for it at the first WM_GETOBJECT, so a run that no assistive client reaches never
// loads the library.
struct UiaFunctions {
    // Windows 7+. Fallback for any of these three: no bridge answers WM_GETOBJECT.
    UiaReturnRawElementProviderFn return_raw_element_provider = nullptr;
    UiaHostProviderFromHwndFn host_provider_from_hwnd = nullptr;
    UiaRaiseAutomationEventFn raise_automation_event = nullptr;
    // Windows 8+. Fallback: providers are not disconnected when the window goes; they answer
    // "element not available" from then on all the same.
    UiaDisconnectProviderFn disconnect_provider = nullptr;
    // ole32.dll, Windows 8+: keeps the multithreaded apartment alive (mta_hold.hpp). Fallback: a
    // thread of the bridge's own joins the apartment with CoInitializeEx and stays in it.
    CoIncrementMtaUsageFn increment_mta_usage = nullptr;
    // ole32.dll. Fallback (with the one above missing too): the apartment comes and goes with UI
    // Automation's own threads, as it would without the bridge.
    CoInitializeExFn initialize_com = nullptr;
    // Not the system's: the bridge's hold on the apartment, taken with the two above, once per
    // process (hold_process_apartment). Null in a stand-in table: nothing is held.
    bool (*hold_apartment)() = nullptr;
    // Not the system's either. Workaround(Wine): true under Wine (ntdll exports
    // wine_get_version), where the answers to WM_GETOBJECT are made ahead on a thread of the
    // bridge's own and the window's thread waits for one only briefly (uia_answer.hpp); false
    // (Windows): UiaReturnRawElementProvider is called on the window's thread.
    bool answer_off_thread = false;
    // oleacc.dll, loaded under Wine only: takes back an answer no client read (uia_answer.hpp).
    // Fallback: such an answer is left, with what Wine keeps for it.
    ObjectFromLresultFn object_from_lresult = nullptr;
    // Not the system's: under Wine, keeps Wine's own UI Automation interfaces registered for the
    // process's life (uia_wine_interfaces.hpp), once, before the first answer. Null elsewhere and
    // in a stand-in table.
    bool (*keep_interfaces_registered)() = nullptr;

    bool usable() const {
        return return_raw_element_provider && host_provider_from_hwnd && raise_automation_event;
    }
};
const UiaFunctions& uia_functions();

}  // namespace win32
