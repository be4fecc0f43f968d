// The fallback interface: EGL, from "libEGL.dll" or else "atioglxx.dll", tried when WGL cannot be
// set up. The library's entry points fill the EGL core's table; the core does the rest.
#include <memory>
#include <string>
#include <utility>

#include "egl/egl_core.hpp"
#include "egl/egl_errors.hpp"
#include "runner/error_catalogue.hpp"
#include "win32/handles.hpp"
#include "win32/loaded_function.hpp"
#include "win32/text.hpp"
#include "win32/win32_gl_surface.hpp"

namespace win32 {

namespace {

// Fn is deduced from the table field passed in, so each entry point is cast to exactly the type
// its field declares.
template <class Fn>
void load(HMODULE library, Fn& fn, const char* name) {
    fn = load_function<Fn>(library, name);
}

// Nothing is checked entry by entry: create_egl_surface asks complete() once, after the whole
// table is filled. The pointers lead into the module, so they are valid only while it stays
// loaded.
egl::Api load_api(HMODULE m) {
    egl::Api api;
    load(m, api.get_error, "eglGetError");
    load(m, api.query_string, "eglQueryString");
    load(m, api.get_proc_address, "eglGetProcAddress");
    load(m, api.get_display, "eglGetDisplay");
    load(m, api.initialize, "eglInitialize");
    load(m, api.terminate, "eglTerminate");
    load(m, api.bind_api, "eglBindAPI");
    load(m, api.choose_config, "eglChooseConfig");
    load(m, api.get_config_attrib, "eglGetConfigAttrib");
    load(m, api.create_context, "eglCreateContext");
    load(m, api.destroy_context, "eglDestroyContext");
    load(m, api.create_window_surface, "eglCreateWindowSurface");
    load(m, api.destroy_surface, "eglDestroySurface");
    load(m, api.make_current, "eglMakeCurrent");
    load(m, api.get_current_context, "eglGetCurrentContext");
    load(m, api.get_current_surface, "eglGetCurrentSurface");
    load(m, api.swap_buffers, "eglSwapBuffers");
    load(m, api.swap_interval, "eglSwapInterval");
    load(m, api.query_surface, "eglQuerySurface");
    load(m, api.surface_attrib, "eglSurfaceAttrib");
    return api;
}

class EglSurface final : public GlSurface {
  public:
    // The core is built from the member api_, not from the parameter, which is the caller's local.
    // Members initialise in declaration order, so api_ is already filled by then.
    EglSurface(UniqueModule library, const egl::Api& api)
        : library_(std::move(library)), api_(api), core_(api_) {}

    // Must succeed before the surface is handed out. The configuration is chosen first, and a
    // failure there returns before the window is touched; vsync becomes a swap interval of 1,
    // otherwise 0.
    common::Result<void, runner::Error> create(HWND hwnd, HDC dc, const runner::GlRequest& r) {
        if (auto chosen = core_.choose(nullptr, dc, r); !chosen) return chosen;
        return core_.attach(nullptr, reinterpret_cast<egl::NativeWindow>(hwnd), r.vsync ? 1 : 0);
    }

    common::Result<void, std::string> make_current() override { return core_.make_current(); }
    common::Result<void, std::string> swap_buffers() override { return core_.swap_buffers(); }
    void* proc_address(const char* name) const override {
        void* p = core_.proc_address(name);
        // A name the core cannot resolve is looked up among the library's own exports.
        return p ? p : load_function<void*>(library_.get(), name);
    }

  private:
    // In the order they go: the core before the table it calls, the table before its library.
    UniqueModule library_;
    egl::Api api_;
    egl::Core core_;
};

}  // namespace

GlSurfaceResult create_egl_surface(HWND hwnd, HDC dc, const runner::GlRequest& request) {
    std::string why;
    UniqueModule library;
    for (const wchar_t* name : {L"libEGL.dll", L"atioglxx.dll"}) {
        library.reset(LoadLibraryW(name));
        if (library) break;
        if (!why.empty()) why += "; ";
        // Failures gather as "first; second" and are reported only if neither library loads; once
        // one does, the text is dropped.
        why += last_error_text("LoadLibraryW(" + utf8_from_wide(name) + ")", name);
    }
    const auto no_config = [](std::string details) {
        return egl::error(runner::errors::no_configuration(std::move(details)));
    };
    if (!library) return no_config(why);
    const egl::Api api = load_api(library.get());
    // The search stopped at the first library that loaded, so an incomplete libEGL.dll ends the
    // attempt without trying atioglxx.dll. Returning here unloads it, as the local still owns it.
    if (!api.complete()) return no_config("the EGL library lacks entry points");
    auto surface = std::make_unique<EglSurface>(std::move(library), api);
    // On failure the error is moved out, then the surface is destroyed and its library goes with
    // it.
    if (auto created = surface->create(hwnd, dc, request); !created)
        return common::Unexpected{std::move(created.error())};
    std::unique_ptr<GlSurface> result = std::move(surface);
    return result;
}

}  // namespace win32
