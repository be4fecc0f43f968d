// The least a WGL program can do: one 800 x 600 window, cleared to the light panel grey and
// swapped as fast as the driver allows. It is the yardstick that start-up time, memory and CPU per
// frame of the real program are measured against, so it sets up OpenGL the same way (opengl32
// loaded at run time, the same pixel format request, swap interval 1, window shown only after
// the first frame is drawn) and does nothing else. It prints nothing. With --triangle it also draws
// one shaded triangle a frame (common/shaded_triangle.hpp).
#include <windows.h>

#include <cstring>

#include "common/shaded_triangle.hpp"

namespace {

constexpr int kClientWidth = 800;
constexpr int kClientHeight = 600;
constexpr unsigned kColorBufferBit = 0x00004000;  // GL_COLOR_BUFFER_BIT

using CreateContextFn = HGLRC(WINAPI*)(HDC);
using DeleteContextFn = BOOL(WINAPI*)(HGLRC);
using MakeCurrentFn = BOOL(WINAPI*)(HDC, HGLRC);
using GetProcAddressFn = PROC(WINAPI*)(LPCSTR);
using ClearColorFn = void(WINAPI*)(float, float, float, float);
using ClearFn = void(WINAPI*)(unsigned);
using SwapIntervalFn = BOOL(WINAPI*)(int);

struct Gl {
    CreateContextFn create_context = nullptr;
    DeleteContextFn delete_context = nullptr;
    MakeCurrentFn make_current = nullptr;
    GetProcAddressFn get_proc_address = nullptr;
    ClearColorFn clear_color = nullptr;
    ClearFn clear = nullptr;
};

template <class Fn>
Fn lookup(HMODULE library, const char* name) {
    // GetProcAddress hands back a generic function pointer; the cast through void* names the
    // real signature, which is the documented way to use it.
    return reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(library, name)));
}

bool load_gl(HMODULE library, Gl& gl) {
    gl.create_context = lookup<CreateContextFn>(library, "wglCreateContext");
    gl.delete_context = lookup<DeleteContextFn>(library, "wglDeleteContext");
    gl.make_current = lookup<MakeCurrentFn>(library, "wglMakeCurrent");
    gl.get_proc_address = lookup<GetProcAddressFn>(library, "wglGetProcAddress");
    gl.clear_color = lookup<ClearColorFn>(library, "glClearColor");
    gl.clear = lookup<ClearFn>(library, "glClear");
    return gl.create_context && gl.delete_context && gl.make_current && gl.get_proc_address &&
           gl.clear_color && gl.clear;
}

LRESULT CALLBACK window_proc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
    if (msg == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(hwnd, msg, wparam, lparam);
}

HWND create_hidden_window(HINSTANCE instance) {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.style = CS_OWNDC;
    wc.lpfnWndProc = window_proc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    wc.lpszClassName = L"GlBaselineWindow";
    if (!RegisterClassExW(&wc)) return nullptr;
    RECT frame{0, 0, kClientWidth, kClientHeight};
    AdjustWindowRectEx(&frame, WS_OVERLAPPEDWINDOW, FALSE, 0);
    return CreateWindowExW(0, wc.lpszClassName, L"GL baseline", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT,
                           CW_USEDEFAULT, frame.right - frame.left, frame.bottom - frame.top,
                           nullptr, nullptr, instance, nullptr);
}

bool set_pixel_format(HDC dc) {
    PIXELFORMATDESCRIPTOR want{};
    want.nSize = sizeof want;
    want.nVersion = 1;
    want.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
    want.iPixelType = PFD_TYPE_RGBA;
    want.cColorBits = 32;
    want.cAlphaBits = 8;
    const int format = ChoosePixelFormat(dc, &want);
    return format != 0 && SetPixelFormat(dc, format, &want);
}

// Drains the queue; false once the window has gone.
bool pump_messages() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) return false;
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    const bool shaded = argc > 1 && std::strcmp(argv[1], "--triangle") == 0;
    SetErrorMode(SEM_FAILCRITICALERRORS);
    HMODULE library = LoadLibraryW(L"opengl32.dll");
    Gl gl;
    if (!library || !load_gl(library, gl)) return 1;

    HWND hwnd = create_hidden_window(GetModuleHandleW(nullptr));
    if (!hwnd) return 1;
    HDC dc = GetDC(hwnd);
    if (!set_pixel_format(dc)) return 1;
    HGLRC context = gl.create_context(dc);
    if (!context || !gl.make_current(dc, context)) return 1;
    if (auto swap_interval = reinterpret_cast<SwapIntervalFn>(
            reinterpret_cast<void*>(gl.get_proc_address("wglSwapIntervalEXT")))) {
        swap_interval(1);  // as the real program asks; a refusal only means unpaced frames
    }

    // 248 / 255: the light panel grey, so the first frame is recognisable in a screenshot.
    gl.clear_color(248.0f / 255.0f, 248.0f / 255.0f, 248.0f / 255.0f, 1.0f);
    ShadedTriangle triangle;
    // OpenGL 1.1 calls (glDrawArrays) are exports of the library, not extensions.
    const auto load = [&gl, library](const char* name) {
        PROC p = gl.get_proc_address(name);
        if (!p) p = GetProcAddress(library, name);
        return reinterpret_cast<void*>(p);
    };
    if (shaded && !triangle.set_up(load)) return 1;
    bool first = true;
    while (pump_messages()) {
        gl.clear(kColorBufferBit);
        if (shaded) triangle.draw();
        if (first) {
            ShowWindow(hwnd, SW_SHOW);
            first = false;
        }
        SwapBuffers(dc);
    }

    gl.make_current(nullptr, nullptr);
    gl.delete_context(context);
    return 0;
}
