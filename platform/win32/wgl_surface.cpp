// The native Windows OpenGL interface. opengl32.dll is loaded at run time, never imported, so a
// missing or replaced library becomes a runner error instead of a loader failure at start-up.
#include <cstdint>
#include <cstring>
#include <string>

#include "renderer/extension_list.hpp"
#include "runner/window_attributes.hpp"
#include "win32/gl_surface.hpp"
#include "win32/handles.hpp"
#include "win32/loaded_function.hpp"
#include "win32/text.hpp"

namespace win32 {

namespace {

using CreateContextFn = HGLRC(WINAPI*)(HDC);
using DeleteContextFn = BOOL(WINAPI*)(HGLRC);
using MakeCurrentFn = BOOL(WINAPI*)(HDC, HGLRC);
using GetProcAddressFn = PROC(WINAPI*)(LPCSTR);
using GetCurrentContextFn = HGLRC(WINAPI*)();
using CreateContextAttribsFn = HGLRC(WINAPI*)(HDC, HGLRC share, const int* attributes);
using GetExtensionsStringArbFn = const char*(WINAPI*)(HDC);
using GetExtensionsStringExtFn = const char*(WINAPI*)();
using SwapIntervalFn = BOOL(WINAPI*)(int);

// From WGL_ARB_create_context_profile and WGL_EXT_create_context_es2_profile.
constexpr int wgl_context_profile_mask = 0x9126;
constexpr int wgl_context_es2_profile_bit = 0x0004;

// Workaround(Windows): some drivers' wglGetProcAddress answers 1, 2, 3 or -1 instead of null.
bool usable(PROC p) {
    const auto v = reinterpret_cast<std::intptr_t>(p);
    return v != 0 && v != 1 && v != 2 && v != 3 && v != -1;
}

struct Wgl {
    CreateContextFn create_context = nullptr;
    DeleteContextFn delete_context = nullptr;
    MakeCurrentFn make_current = nullptr;
    GetProcAddressFn get_proc_address = nullptr;
    GetCurrentContextFn get_current_context = nullptr;

    // An extension function of the current context, or null.
    template <class Fn>
    Fn extension(const char* name) const {
        PROC p = get_proc_address(name);
        return usable(p) ? function_cast<Fn>(p) : nullptr;
    }
};

class WglSurface final : public GlSurface {
  public:
    WglSurface(UniqueModule library, const Wgl& wgl, HDC dc, HGLRC context)
        : library_(std::move(library)), wgl_(wgl), dc_(dc), context_(context) {}

    ~WglSurface() override {
        if (wgl_.get_current_context() == context_) wgl_.make_current(nullptr, nullptr);
        wgl_.delete_context(context_);
    }

    common::Result<void, std::string> make_current() override {
        if (wgl_.get_current_context() == context_) return {};
        if (!wgl_.make_current(dc_, context_))
            return common::Unexpected{last_error_text("wglMakeCurrent")};
        return {};
    }

    common::Result<void, std::string> swap_buffers() override {
        if (!SwapBuffers(dc_)) return common::Unexpected{last_error_text("SwapBuffers")};
        return {};
    }

    void* proc_address(const char* name) const override {
        PROC p = wgl_.get_proc_address(name);
        // OpenGL 1.1 entry points are plain exports of the library, not extensions.
        if (!usable(p)) return load_function<void*>(library_.get(), name);
        return function_cast<void*>(p);
    }

  private:
    UniqueModule library_;
    Wgl wgl_;
    HDC dc_;
    HGLRC context_;
};

runner::Error no_configuration(const runner::GlRequest& request, const std::string& why) {
    return {runner::ErrorKind::no_gl_configuration,
            "pixel format asked for: " + runner::describe_request(request) + "; " + why};
}

std::wstring library_name() {
    wchar_t buffer[MAX_PATH];
    const DWORD n = GetEnvironmentVariableW(opengl_library_variable, buffer, MAX_PATH);
    if (n > 0 && n < MAX_PATH) return std::wstring(buffer, n);
    return L"opengl32.dll";
}

bool matches(const PIXELFORMATDESCRIPTOR& pfd, const runner::GlRequest& r) {
    constexpr DWORD needed = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
    // No condition on acceleration: generic and accelerated formats are both acceptable.
    return (pfd.dwFlags & needed) == needed && pfd.iPixelType == PFD_TYPE_RGBA &&
           pfd.cRedBits == 8 && pfd.cGreenBits == 8 && pfd.cBlueBits == 8 && pfd.cAlphaBits == 8 &&
           pfd.cDepthBits == r.depth_bits && pfd.cStencilBits == r.stencil_bits;
}

// The first format in the display's list that matches; 0 when none does.
int first_matching_format(HDC dc, const runner::GlRequest& r) {
    PIXELFORMATDESCRIPTOR pfd{};
    const int count = DescribePixelFormat(dc, 1, sizeof pfd, nullptr);
    for (int i = 1; i <= count; ++i) {
        if (DescribePixelFormat(dc, i, sizeof pfd, &pfd) && matches(pfd, r)) return i;
    }
    return 0;
}

// The one retry: an OpenGL ES context of any version, through a temporary legacy context that
// gives access to wglCreateContextAttribsARB.
HGLRC create_es_context(const Wgl& wgl, HDC dc, std::string& why) {
    HGLRC temporary = wgl.create_context(dc);
    if (!temporary) {
        why = last_error_text("wglCreateContext (temporary)");
        return nullptr;
    }
    HGLRC es = nullptr;
    if (wgl.make_current(dc, temporary)) {
        auto arb_ext = wgl.extension<GetExtensionsStringArbFn>("wglGetExtensionsStringARB");
        const char* extensions = arb_ext ? arb_ext(dc) : nullptr;
        auto create = wgl.extension<CreateContextAttribsFn>("wglCreateContextAttribsARB");
        if (!create || !renderer::has_extension(extensions, "WGL_EXT_create_context_es2_profile")) {
            why = "no WGL_EXT_create_context_es2_profile";
        } else {
            const int attributes[] = {wgl_context_profile_mask, wgl_context_es2_profile_bit, 0};
            es = create(dc, nullptr, attributes);
            if (!es) why = last_error_text("wglCreateContextAttribsARB (OpenGL ES)");
        }
        wgl.make_current(nullptr, nullptr);
    } else {
        why = last_error_text("wglMakeCurrent (temporary)");
    }
    wgl.delete_context(temporary);
    return es;
}

void set_swap_interval(const Wgl& wgl, HDC dc, bool vsync) {
    // Only if the extension string lists it; a failure only means frames are not paced.
    const char* extensions = nullptr;
    if (auto ext = wgl.extension<GetExtensionsStringExtFn>("wglGetExtensionsStringEXT"))
        extensions = ext();
    else if (auto arb = wgl.extension<GetExtensionsStringArbFn>("wglGetExtensionsStringARB"))
        extensions = arb(dc);
    if (!renderer::has_extension(extensions, "WGL_EXT_swap_control")) return;
    if (auto swap_interval = wgl.extension<SwapIntervalFn>("wglSwapIntervalEXT"))
        swap_interval(vsync ? 1 : 0);
}

}  // namespace

GlSurfaceResult create_wgl_surface(HDC dc, const runner::GlRequest& request) {
    const std::wstring name = library_name();
    UniqueModule library(LoadLibraryW(name.c_str()));
    if (!library)
        return common::Unexpected{no_configuration(
            request, last_error_text("LoadLibraryW(" + utf8_from_wide(name) + ")", name))};

    Wgl wgl;
    HMODULE m = library.get();
    wgl.create_context = load_function<CreateContextFn>(m, "wglCreateContext");
    wgl.delete_context = load_function<DeleteContextFn>(m, "wglDeleteContext");
    wgl.make_current = load_function<MakeCurrentFn>(m, "wglMakeCurrent");
    wgl.get_proc_address = load_function<GetProcAddressFn>(m, "wglGetProcAddress");
    wgl.get_current_context = load_function<GetCurrentContextFn>(m, "wglGetCurrentContext");
    if (!wgl.create_context || !wgl.delete_context || !wgl.make_current || !wgl.get_proc_address ||
        !wgl.get_current_context)
        return common::Unexpected{no_configuration(
            request, utf8_from_wide(name) + " is not an OpenGL library (no WGL entry points)")};

    SetLastError(0);
    const int format = first_matching_format(dc, request);
    if (format == 0) {
        // An error while listing counts the same as a list without a match.
        const DWORD code = GetLastError();
        std::string why = "no listed pixel format matches";
        if (code != 0) why += ": " + system_error_text(code);
        return common::Unexpected{no_configuration(request, why)};
    }
    PIXELFORMATDESCRIPTOR pfd{};
    DescribePixelFormat(dc, format, sizeof pfd, &pfd);
    if (!SetPixelFormat(dc, format, &pfd))
        return common::Unexpected{no_configuration(request, last_error_text("SetPixelFormat"))};

    HGLRC context = wgl.create_context(dc);
    if (!context) {
        std::string details = last_error_text("wglCreateContext");
        std::string why;
        context = create_es_context(wgl, dc, why);
        if (!context)
            return common::Unexpected{
                runner::Error{runner::ErrorKind::opengl, details + "; OpenGL ES retry: " + why}};
    }
    auto surface = std::make_unique<WglSurface>(std::move(library), wgl, dc, context);
    if (auto current = surface->make_current(); !current)
        return common::Unexpected{runner::Error{runner::ErrorKind::opengl, current.error()}};
    set_swap_interval(wgl, dc, request.vsync);
    std::unique_ptr<GlSurface> result = std::move(surface);
    return result;
}

}  // namespace win32
