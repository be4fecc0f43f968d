// The native Windows OpenGL interface. opengl32.dll is loaded at run time, never imported, so a
// missing or replaced library becomes a runner error instead of a loader failure at start-up.
#include <string>

#include "renderer/extension_list.hpp"
#include "runner/error_catalogue.hpp"
#include "win32/handles.hpp"
#include "win32/loaded_function.hpp"
#include "win32/text.hpp"
#include "win32/wgl_pixel_format.hpp"
#include "win32/win32_gl_surface.hpp"

namespace win32 {

namespace {

using GetExtensionsStringExtFn = const char*(WINAPI*)();
using CreateContextAttribsFn = HGLRC(WINAPI*)(HDC, HGLRC share, const int* attributes);
using SwapIntervalFn = BOOL(WINAPI*)(int);

// From WGL_ARB_create_context_profile and WGL_EXT_create_context_es2_profile.
constexpr int wgl_context_profile_mask = 0x9126;
constexpr int wgl_context_es2_profile_bit = 0x0004;

// Owns the library handle and one context, and draws through the caller's device context.
// create_wgl_surface builds it once a context exists, so from then on any early return deletes the
// context and unloads the library through this destructor.
class WglSurface final : public GlSurface {
  public:
    WglSurface(UniqueModule library, const Wgl& wgl, HDC dc, HGLRC context, bool swap_copy)
        : library_(std::move(library)),
          wgl_(wgl),
          dc_(dc),
          context_(context),
          swap_copy_(swap_copy) {}

    // The context is released first if it is current on this thread, then deleted. Both calls go
    // into the library, which is still loaded because members are destroyed after this body.
    ~WglSurface() override {
        if (wgl_.get_current_context() == context_) wgl_.make_current(nullptr, nullptr);
        wgl_.delete_context(context_);
    }

    common::Result<void, std::string> make_current() override {
        // Skips the switch when this thread already has the context, so calling this before each
        // frame costs little.
        if (wgl_.get_current_context() == context_) return {};
        if (!wgl_.make_current(dc_, context_))
            return common::Unexpected{last_error_text("wglMakeCurrent")};
        return {};
    }

    common::Result<void, std::string> swap_buffers() override {
        if (!SwapBuffers(dc_)) return common::Unexpected{last_error_text("SwapBuffers")};
        return {};
    }

    // Needs a current context, since wglGetProcAddress answers for that one. For glClear, say, it
    // gives no usable address and the library's export is used.
    void* proc_address(const char* name) const override {
        PROC p = wgl_.get_proc_address(name);
        // OpenGL 1.1 entry points are plain exports of the library, not extensions.
        if (!usable_wgl_address(p)) return load_function<void*>(library_.get(), name);
        return function_cast<void*>(p);
    }

    bool keeps_back_buffer() const override { return swap_copy_; }

  private:
    // Every pointer in `wgl_` leads into this module, so they are good only while it is held.
    UniqueModule library_;
    Wgl wgl_;
    // Borrowed: the destructor does not release it, so it must outlive the surface.
    HDC dc_;
    HGLRC context_;
    bool swap_copy_;
};

std::wstring library_name() {
    wchar_t buffer[MAX_PATH];
    const DWORD n = GetEnvironmentVariableW(opengl_library_variable, buffer, MAX_PATH);
    // Zero means unset or empty. A value that does not fit returns the size it needs, terminator
    // included: with MAX_PATH at 260, 259 characters are accepted, while 260 return 261 and the
    // default name is used.
    if (n > 0 && n < MAX_PATH) return std::wstring(buffer, n);
    return L"opengl32.dll";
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
            // Pairs of name and value ended by a zero. No version is named, so the driver picks
            // one.
            const int attributes[] = {wgl_context_profile_mask, wgl_context_es2_profile_bit, 0};
            es = create(dc, nullptr, attributes);
            // The error is read here because the clean-up calls below may overwrite it.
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
    // The EXT function is asked first and, if present, its answer is final; the ARB one is tried
    // only when it is missing.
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
        return common::Unexpected{runner::errors::pixel_format_refused(
            request, last_error_text("LoadLibraryW(" + utf8_from_wide(name) + ")", name))};

    Wgl wgl;
    HMODULE m = library.get();
    wgl.create_context = load_function<decltype(wgl.create_context)>(m, "wglCreateContext");
    wgl.delete_context = load_function<decltype(wgl.delete_context)>(m, "wglDeleteContext");
    wgl.make_current = load_function<decltype(wgl.make_current)>(m, "wglMakeCurrent");
    wgl.get_proc_address = load_function<decltype(wgl.get_proc_address)>(m, "wglGetProcAddress");
    wgl.get_current_context =
        load_function<decltype(wgl.get_current_context)>(m, "wglGetCurrentContext");
    // Checked together before the first call, so the code below can use all five pointers without
    // testing them.
    if (!wgl.create_context || !wgl.delete_context || !wgl.make_current || !wgl.get_proc_address ||
        !wgl.get_current_context)
        return common::Unexpected{runner::errors::pixel_format_refused(
            request, utf8_from_wide(name) + " is not an OpenGL library (no WGL entry points)")};

    auto format = choose_pixel_format(wgl, dc, request);
    if (!format)
        return common::Unexpected{runner::errors::pixel_format_refused(request, format.error())};
    // The index decides the format; the descriptor only accompanies it. A window's format can be
    // set once, which is why the choice was made without touching this window.
    PIXELFORMATDESCRIPTOR pfd{};
    DescribePixelFormat(dc, format->index, sizeof pfd, &pfd);
    if (!SetPixelFormat(dc, format->index, &pfd))
        return common::Unexpected{
            runner::errors::pixel_format_refused(request, last_error_text("SetPixelFormat"))};

    HGLRC context = wgl.create_context(dc);
    if (!context) {
        // Taken before the retry, whose own calls change the last error. If both attempts fail,
        // the message carries this reason and the retry's.
        std::string details = last_error_text("wglCreateContext");
        std::string why;
        context = create_es_context(wgl, dc, why);
        if (!context)
            return common::Unexpected{
                runner::errors::context_failed(runner::ErrorKind::opengl, details, why)};
    }
    auto surface =
        std::make_unique<WglSurface>(std::move(library), wgl, dc, context, format->swap_copy);
    if (auto current = surface->make_current(); !current)
        return common::Unexpected{runner::errors::not_made_current(current.error())};
    // Comes after make_current because both the extension lookup and the interval apply to the
    // current context.
    set_swap_interval(wgl, dc, request.vsync);
    std::unique_ptr<GlSurface> result = std::move(surface);
    return result;
}

}  // namespace win32
