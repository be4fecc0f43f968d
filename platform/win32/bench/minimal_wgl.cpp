// The yardstick: the least a WGL program can do per frame. One window with an 800 x 600 client,
// a default context on the first matching RGBA8 format, swap interval 1, then clear and swap as
// fast as frames are presented for the given number of seconds (default 5).
#include <windows.h>

#include <cstdlib>

#include "process_report.hpp"

namespace {
// Set by WM_CLOSE or by the time limit, and read only at the top of the frame loop, so a frame
// already begun is still presented and counted.
bool quit = false;
LRESULT CALLBACK proc(HWND h, UINT m, WPARAM w, LPARAM l) {
    // Handled here because DefWindowProcW would destroy the window while the loop still draws to
    // its DC.
    if (m == WM_CLOSE) {
        quit = true;
        return 0;
    }
    return DefWindowProcW(h, m, w, l);
}
using ClearColorFn = void(WINAPI*)(float, float, float, float);
using ClearFn = void(WINAPI*)(unsigned);
using SwapIntervalFn = BOOL(WINAPI*)(int);
template <class Fn>
Fn fn(FARPROC p) {
    return reinterpret_cast<Fn>(reinterpret_cast<void (*)()>(p));
}
}  // namespace

int main(int argc, char** argv) {
    const double seconds = argc > 1 ? std::atof(argv[1]) : 5.0;
    HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    // With CS_OWNDC the window keeps one DC for life, so the DC fetched once below serves every
    // frame.
    wc.style = CS_OWNDC;
    wc.lpfnWndProc = proc;
    wc.hInstance = instance;
    wc.lpszClassName = L"MinimalWgl";
    RegisterClassExW(&wc);
    RECT r{0, 0, 800, 600};
    AdjustWindowRectEx(&r, WS_OVERLAPPEDWINDOW, FALSE, 0);
    HWND hwnd = CreateWindowExW(0, L"MinimalWgl", L"Minimal", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT,
                                CW_USEDEFAULT, r.right - r.left, r.bottom - r.top, nullptr, nullptr,
                                instance, nullptr);
    HDC dc = GetDC(hwnd);
    HMODULE gl = LoadLibraryW(L"opengl32.dll");
    auto create = fn<HGLRC(WINAPI*)(HDC)>(GetProcAddress(gl, "wglCreateContext"));
    auto make_current = fn<BOOL(WINAPI*)(HDC, HGLRC)>(GetProcAddress(gl, "wglMakeCurrent"));
    auto get_proc = fn<PROC(WINAPI*)(LPCSTR)>(GetProcAddress(gl, "wglGetProcAddress"));
    auto clear_color = fn<ClearColorFn>(GetProcAddress(gl, "glClearColor"));
    auto clear = fn<ClearFn>(GetProcAddress(gl, "glClear"));
    PIXELFORMATDESCRIPTOR pfd{};
    // Given no descriptor, the call just returns the highest format index. Indices start at 1,
    // which leaves 0 free to mean "none found yet".
    const int count = DescribePixelFormat(dc, 1, sizeof pfd, nullptr);
    int format = 0;
    for (int i = 1; i <= count && !format; ++i) {
        DescribePixelFormat(dc, i, sizeof pfd, &pfd);
        const DWORD need = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
        if ((pfd.dwFlags & need) == need && pfd.iPixelType == PFD_TYPE_RGBA && pfd.cRedBits == 8 &&
            pfd.cGreenBits == 8 && pfd.cBlueBits == 8 && pfd.cAlphaBits == 8 &&
            pfd.cDepthBits == 0 && pfd.cStencilBits == 0)
            format = i;
    }
    DescribePixelFormat(dc, format, sizeof pfd, &pfd);
    // The format has to be on the DC before wglCreateContext, which builds the context for it.
    SetPixelFormat(dc, format, &pfd);
    HGLRC context = create(dc);
    make_current(dc, context);
    // wglGetProcAddress needs a current context, so this follows make_current; where the extension
    // is absent the driver's default interval stays.
    if (auto swap_interval = fn<SwapIntervalFn>(get_proc("wglSwapIntervalEXT"))) swap_interval(1);

    bench::FrameCounter counter;
    double started = 0.0;
    while (!quit) {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        clear_color(0.2f, 0.2f, 0.2f, 1.0f);
        clear(0x00004000);  // GL_COLOR_BUFFER_BIT
        // Shown only once the first frame is cleared, just before its swap.
        if (counter.frames == 0) ShowWindow(hwnd, SW_SHOWNORMAL);
        SwapBuffers(dc);
        counter.presented();
        // The clock starts at the first presented frame, so startup costs no run time: a first
        // frame at 0.3 s with 5 s asked ends the loop just after 5.3 s.
        if (counter.frames == 1) started = bench::seconds_since_process_start();
        if (bench::seconds_since_process_start() - started > seconds) quit = true;
    }
    counter.print("minimal WGL");
    return 0;
}
