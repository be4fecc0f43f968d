#include "win32/os_functions.hpp"

#include "win32/loaded_function.hpp"
#include "win32/mta_hold.hpp"
#include "win32/uia_wine_interfaces.hpp"

namespace win32 {

namespace {

OsFunctions resolve() {
    OsFunctions f;
    // user32 is always loaded in a GUI process; shcore is loaded on demand and kept for the
    // process's life, since the table keeps pointers into it.
    HMODULE user32 = GetModuleHandleW(L"user32.dll");
    HMODULE shcore = LoadLibraryW(L"shcore.dll");

    f.set_process_dpi_awareness_context =
        load_function<SetProcessDpiAwarenessContextFn>(user32, "SetProcessDpiAwarenessContext");
    f.set_process_dpi_awareness =
        load_function<SetProcessDpiAwarenessFn>(shcore, "SetProcessDpiAwareness");
    f.set_process_dpi_aware = load_function<SetProcessDPIAwareFn>(user32, "SetProcessDPIAware");
    f.get_dpi_for_window = load_function<GetDpiForWindowFn>(user32, "GetDpiForWindow");
    f.get_dpi_for_monitor = load_function<GetDpiForMonitorFn>(shcore, "GetDpiForMonitor");
    f.enable_non_client_dpi_scaling =
        load_function<EnableNonClientDpiScalingFn>(user32, "EnableNonClientDpiScaling");
    f.is_process_dpi_aware = load_function<IsProcessDPIAwareFn>(user32, "IsProcessDPIAware");
    f.adjust_window_rect_ex_for_dpi =
        load_function<AdjustWindowRectExForDpiFn>(user32, "AdjustWindowRectExForDpi");

    // Theme. uxtheme is kept loaded for the process's life; the names are the system's own, and
    // the dark-mode query is exported by number only.
    HMODULE uxtheme = LoadLibraryW(L"uxtheme.dll");
    f.rtl_get_version =
        load_function<RtlGetVersionFn>(GetModuleHandleW(L"ntdll.dll"), "RtlGetVersion");
    f.should_apps_use_dark_mode =
        load_function<ShouldAppsUseDarkModeFn>(uxtheme, MAKEINTRESOURCEA(132));
    f.set_window_theme = load_function<SetWindowThemeFn>(uxtheme, "SetWindowTheme");
    f.set_window_composition_attribute =
        load_function<SetWindowCompositionAttributeFn>(user32, "SetWindowCompositionAttribute");
    return f;
}

}  // namespace

const OsFunctions& os_functions() {
    static const OsFunctions table = resolve();  // initialised once, other threads wait
    return table;
}

bool running_under_wine() {
    static const bool wine =
        GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr;
    return wine;
}

const DwmFunctions& dwm_functions() {
    static const DwmFunctions table = [] {
        // Kept loaded for the process's life, since the table points into it.
        DwmFunctions f;
        f.get_composition_timing_info = load_function<DwmGetCompositionTimingInfoFn>(
            LoadLibraryW(L"dwmapi.dll"), "DwmGetCompositionTimingInfo");
        return f;
    }();
    return table;
}

const UiaFunctions& uia_functions() {
    static const UiaFunctions table = [] {
        // Kept loaded for the process's life, since the table points into it.
        HMODULE uia = LoadLibraryW(L"uiautomationcore.dll");
        UiaFunctions f;
        f.return_raw_element_provider =
            load_function<UiaReturnRawElementProviderFn>(uia, "UiaReturnRawElementProvider");
        f.host_provider_from_hwnd =
            load_function<UiaHostProviderFromHwndFn>(uia, "UiaHostProviderFromHwnd");
        f.raise_automation_event =
            load_function<UiaRaiseAutomationEventFn>(uia, "UiaRaiseAutomationEvent");
        f.disconnect_provider =
            load_function<UiaDisconnectProviderFn>(uia, "UiaDisconnectProvider");
        // Kept loaded for the same reason; COM's own library, loaded only once a client asks.
        HMODULE ole32 = LoadLibraryW(L"ole32.dll");
        f.increment_mta_usage = load_function<CoIncrementMtaUsageFn>(ole32, "CoIncrementMTAUsage");
        f.initialize_com = load_function<CoInitializeExFn>(ole32, "CoInitializeEx");
        f.hold_apartment = &hold_process_apartment;
        // Workaround(Wine): answered off the window's thread under Wine only (uia_answer.hpp).
        if (running_under_wine()) {
            f.answer_off_thread = true;
            f.object_from_lresult = load_function<ObjectFromLresultFn>(LoadLibraryW(L"oleacc.dll"),
                                                                       "ObjectFromLresult");
            f.keep_interfaces_registered = &keep_process_wine_interfaces_registered;
        }
        return f;
    }();
    return table;
}

}  // namespace win32
