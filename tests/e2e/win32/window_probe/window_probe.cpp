// What Windows says about a top-level window, found by its exact title, from another process as
// any program sees it: window_probe TITLE [WIDTH HEIGHT]. With a size, it first asks the window
// for that outer size (SetWindowPos), which the window's size limits then hold. Prints key=value
// lines: style, exstyle (hex), window (x,y,w,h), client (WxH), monitor and work (x,y,w,h),
// zoomed, visible, owned, foreground, bottom (last in the z-order) and close (disabled by the
// window's class, CS_NOCLOSE, or enabled).
//   window_probe --own-dpi
// prints instead the DPI (dpi=N) that Windows gives a window of a per-monitor aware process, as
// the program is: the DPI it draws its window at. From another process GetDpiForWindow does not
// say it (Wine 8 answers 96 there whatever the program's window has).
#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <string>

namespace {

void rect(const char* key, const RECT& r) {
    std::printf("%s=%ld,%ld,%ld,%ld\n", key, r.left, r.top, r.right - r.left, r.bottom - r.top);
}

template <class Fn>
Fn user32_function(const char* name) {
    return reinterpret_cast<Fn>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"user32.dll"), name)));
}

int own_dpi() {
    using SetAwarenessFn = BOOL(WINAPI*)(DPI_AWARENESS_CONTEXT);
    using GetDpiFn = UINT(WINAPI*)(HWND);
    const auto set_awareness = user32_function<SetAwarenessFn>("SetProcessDpiAwarenessContext");
    const auto dpi_for_window = user32_function<GetDpiFn>("GetDpiForWindow");
    // Per-monitor aware, version 2 where the system knows it (Wine 8 does not: its processes are
    // per-monitor aware from the start).
    if (set_awareness && !set_awareness(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2))
        set_awareness(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE);
    HWND hwnd = CreateWindowExW(0, L"STATIC", L"dpi", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT,
                                CW_USEDEFAULT, 100, 100, nullptr, nullptr, nullptr, nullptr);
    if (!hwnd || !dpi_for_window) return 1;
    std::printf("dpi=%u\n", dpi_for_window(hwnd));
    DestroyWindow(hwnd);
    return 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc == 2 && std::wcscmp(argv[1], L"--own-dpi") == 0) return own_dpi();
    if (argc != 2 && argc != 4) {
        std::fputs("usage: window_probe TITLE [WIDTH HEIGHT] | --own-dpi\n", stderr);
        return 2;
    }
    HWND hwnd = FindWindowW(nullptr, argv[1]);
    if (!hwnd) {
        std::fputs("no such window\n", stderr);
        return 1;
    }
    if (argc == 4) {
        SetWindowPos(hwnd, nullptr, 0, 0, std::wcstol(argv[2], nullptr, 10),
                     std::wcstol(argv[3], nullptr, 10), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        Sleep(200);
    }
    std::printf("style=0x%08lx\n", static_cast<unsigned long>(GetWindowLongW(hwnd, GWL_STYLE)));
    std::printf("exstyle=0x%08lx\n", static_cast<unsigned long>(GetWindowLongW(hwnd, GWL_EXSTYLE)));
    RECT r{};
    GetWindowRect(hwnd, &r);
    rect("window", r);
    GetClientRect(hwnd, &r);
    std::printf("client=%ldx%ld\n", r.right - r.left, r.bottom - r.top);
    MONITORINFO info{};
    info.cbSize = sizeof info;
    GetMonitorInfoW(MonitorFromWindow(hwnd, MONITOR_DEFAULTTONEAREST), &info);
    rect("monitor", info.rcMonitor);
    rect("work", info.rcWork);
    std::printf("zoomed=%d\n", IsZoomed(hwnd) ? 1 : 0);
    std::printf("visible=%d\n", IsWindowVisible(hwnd) ? 1 : 0);
    std::printf("owned=%d\n", GetWindow(hwnd, GW_OWNER) ? 1 : 0);
    std::printf("foreground=%d\n", GetForegroundWindow() == hwnd ? 1 : 0);
    // Last among the visible top-level windows.
    HWND below = GetWindow(hwnd, GW_HWNDNEXT);
    while (below && !IsWindowVisible(below))
        below = GetWindow(below, GW_HWNDNEXT);
    std::printf("bottom=%d\n", below ? 0 : 1);
    const bool no_close = (GetClassLongPtrW(hwnd, GCL_STYLE) & CS_NOCLOSE) != 0;
    std::printf("close=%s\n", no_close ? "disabled" : "enabled");
    return 0;
}
