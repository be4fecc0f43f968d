// OpenGL through EGL on the X11 platform: the first choice, as it is the interface Mesa and the
// other current drivers serve best.
#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <X11/Xutil.h>

#include <cstring>
#include <string>
#include <string_view>
#include <utility>

#include "renderer/extension_list.hpp"
#include "runner/window_attributes.hpp"
#include "x11/gl_surface.hpp"
#include "x11/swap_rect.hpp"

namespace x11 {

namespace {

std::string egl_error_text(EGLint code) {
    switch (code) {
        case EGL_SUCCESS:
            return "EGL_SUCCESS";
        case EGL_NOT_INITIALIZED:
            return "EGL_NOT_INITIALIZED";
        case EGL_BAD_ACCESS:
            return "EGL_BAD_ACCESS";
        case EGL_BAD_ALLOC:
            return "EGL_BAD_ALLOC";
        case EGL_BAD_ATTRIBUTE:
            return "EGL_BAD_ATTRIBUTE";
        case EGL_BAD_CONFIG:
            return "EGL_BAD_CONFIG";
        case EGL_BAD_CONTEXT:
            return "EGL_BAD_CONTEXT";
        case EGL_BAD_CURRENT_SURFACE:
            return "EGL_BAD_CURRENT_SURFACE";
        case EGL_BAD_DISPLAY:
            return "EGL_BAD_DISPLAY";
        case EGL_BAD_MATCH:
            return "EGL_BAD_MATCH";
        case EGL_BAD_NATIVE_PIXMAP:
            return "EGL_BAD_NATIVE_PIXMAP";
        case EGL_BAD_NATIVE_WINDOW:
            return "EGL_BAD_NATIVE_WINDOW";
        case EGL_BAD_PARAMETER:
            return "EGL_BAD_PARAMETER";
        case EGL_BAD_SURFACE:
            return "EGL_BAD_SURFACE";
        case EGL_CONTEXT_LOST:
            return "EGL_CONTEXT_LOST";
        default:
            return "EGL error " + std::to_string(code);
    }
}

std::string failed(const char* call) {
    const EGLint code = eglGetError();
    // Some calls fail without setting an error, e.g. when no vendor library serves the display.
    return std::string(call) + (code == EGL_SUCCESS ? " failed" : ": " + egl_error_text(code));
}

class EglSurface final : public GlSurface {
  public:
    ~EglSurface() override {
        if (display_ == EGL_NO_DISPLAY) return;
        eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        if (surface_ != EGL_NO_SURFACE) eglDestroySurface(display_, surface_);
        if (context_ != EGL_NO_CONTEXT) eglDestroyContext(display_, context_);
        // Workaround(Mesa): no eglTerminate, which would unload the driver; drivers keep exit
        // handlers and a few allocations of their own that must still find their code at exit.
    }

    common::Result<void, runner::Error> choose(Display* x_display,
                                               const runner::GlRequest& request) {
        const auto no_config = [](std::string details) {
            return common::Unexpected{
                runner::Error{runner::ErrorKind::no_gl_configuration, "EGL: " + details}};
        };
        swap_interval_ = request.vsync ? 1 : 0;
        // Without client extensions (EGL 1.4 and older) this query fails, which says "none".
        const char* client = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
        if (renderer::has_extension(client, "EGL_EXT_platform_base") &&
            (renderer::has_extension(client, "EGL_EXT_platform_x11") ||
             renderer::has_extension(client, "EGL_KHR_platform_x11"))) {
            platform_ = true;
            auto get_display = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(
                eglGetProcAddress("eglGetPlatformDisplayEXT"));
            if (get_display) display_ = get_display(EGL_PLATFORM_X11_EXT, x_display, nullptr);
        } else {
            display_ = eglGetDisplay(x_display);
        }
        if (display_ == EGL_NO_DISPLAY)
            return no_config(failed(platform_ ? "eglGetPlatformDisplayEXT" : "eglGetDisplay"));
        if (!eglInitialize(display_, nullptr, nullptr)) {
            const std::string details = failed("eglInitialize");
            display_ = EGL_NO_DISPLAY;
            return no_config(details);
        }
        if (!eglBindAPI(EGL_OPENGL_API)) return no_config(failed("eglBindAPI"));

        const EGLint attribs[] = {EGL_SURFACE_TYPE,
                                  EGL_WINDOW_BIT,
                                  EGL_RENDERABLE_TYPE,
                                  EGL_OPENGL_BIT,
                                  EGL_RED_SIZE,
                                  8,
                                  EGL_GREEN_SIZE,
                                  8,
                                  EGL_BLUE_SIZE,
                                  8,
                                  EGL_DEPTH_SIZE,
                                  request.depth_bits,
                                  EGL_STENCIL_SIZE,
                                  request.stencil_bits,
                                  EGL_SAMPLES,
                                  request.multisampling,
                                  EGL_NONE};
        EGLConfig configs[64];
        EGLint count = 0;
        if (!eglChooseConfig(display_, attribs, configs, 64, &count))
            return no_config(failed("eglChooseConfig"));
        // The first configuration whose visual is an ordinary opaque one: a 32-bit visual would
        // make the window see-through under a compositor.
        for (EGLint i = 0; i < count && !visual_; ++i) {
            EGLint visual_id = 0;
            if (!eglGetConfigAttrib(display_, configs[i], EGL_NATIVE_VISUAL_ID, &visual_id))
                continue;
            XVisualInfo wanted{};
            wanted.visualid = static_cast<VisualID>(visual_id);
            int n = 0;
            XVisualInfo* info = XGetVisualInfo(x_display, VisualIDMask, &wanted, &n);
            if (!info) continue;
            if (n > 0 && info->depth == 24) {
                config_ = configs[i];
                visual_ = info->visual;
                depth_ = info->depth;
            }
            XFree(info);
        }
        if (!visual_) {
            return no_config("eglChooseConfig: no configuration matches (" +
                             runner::describe_request(request) + ")");
        }
        return {};
    }

    bool presents_part() const override {
        const char* extensions = eglQueryString(display_, EGL_EXTENSIONS);
        return renderer::has_extension(extensions, "EGL_KHR_swap_buffers_with_damage") ||
               renderer::has_extension(extensions, "EGL_EXT_swap_buffers_with_damage");
    }
    Visual* visual() const override { return visual_; }
    int depth() const override { return depth_; }

    common::Result<void, runner::Error> attach(::Window window) override {
        const auto gl_error = [](std::string details) {
            return common::Unexpected{runner::Error{runner::ErrorKind::opengl, "EGL: " + details}};
        };
        context_ = eglCreateContext(display_, config_, EGL_NO_CONTEXT, nullptr);
        if (context_ == EGL_NO_CONTEXT) {
            // The one retry: OpenGL ES 2.0, where the configuration can serve it.
            const std::string first = failed("eglCreateContext");
            EGLint renderable = 0;
            eglGetConfigAttrib(display_, config_, EGL_RENDERABLE_TYPE, &renderable);
            const EGLint es2[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
            if ((renderable & EGL_OPENGL_ES2_BIT) && eglBindAPI(EGL_OPENGL_ES_API))
                context_ = eglCreateContext(display_, config_, EGL_NO_CONTEXT, es2);
            if (context_ == EGL_NO_CONTEXT) return gl_error(first + "; as OpenGL ES 2.0 too");
        }
        if (platform_) {
            auto create = reinterpret_cast<PFNEGLCREATEPLATFORMWINDOWSURFACEEXTPROC>(
                eglGetProcAddress("eglCreatePlatformWindowSurfaceEXT"));
            if (create) surface_ = create(display_, config_, &window, nullptr);
        } else {
            surface_ = eglCreateWindowSurface(display_, config_, window, nullptr);
        }
        if (surface_ == EGL_NO_SURFACE) return gl_error(failed("eglCreateWindowSurface"));
        if (auto current = make_current(); !current) return gl_error(current.error());
        // Frames are then not paced by the display, which is all a failure here costs.
        (void)eglSwapInterval(display_, swap_interval_);
        choose_partial_frames();
        return {};
    }

    common::Result<void, std::string> make_current() override {
        if (eglGetCurrentContext() == context_ && eglGetCurrentSurface(EGL_DRAW) == surface_)
            return {};
        if (!eglMakeCurrent(display_, surface_, surface_, context_))
            return common::Unexpected{failed("eglMakeCurrent")};
        return {};
    }

    int buffer_age(runner::PixelSize) override {
        if (query_age_) {
            EGLint age = 0;
            if (eglQuerySurface(display_, surface_, EGL_BUFFER_AGE_EXT, &age)) return age;
            query_age_ = false;  // not asked again: frames are drawn whole from now on
            return 0;
        }
        return preserved_ && presented_ ? 1 : 0;
    }

    common::Result<void, std::string> swap_buffers(const toolkit::PixelRect& changed,
                                                   runner::PixelSize surface) override {
        presented_ = true;
        if (swap_with_damage_) {
            const SwapRect r = swap_rect(changed, surface);
            EGLint rect[4] = {r.x, r.y, r.width, r.height};
            if (swap_with_damage_(display_, surface_, rect, 1)) return {};
            swap_with_damage_ = nullptr;  // whole swaps from now on
        }
        if (!eglSwapBuffers(display_, surface_))
            return common::Unexpected{failed("eglSwapBuffers")};
        return {};
    }

    void* proc_address(const char* name) const override {
        return reinterpret_cast<void*>(eglGetProcAddress(name));
    }

    const char* interface_name() const override { return "EGL"; }

  private:
    // What the back buffer holds before a frame: its age where the driver tells it, else a
    // preserved buffer where the configuration can keep one; and a present that names the
    // changed rectangle where the driver takes one.
    void choose_partial_frames() {
        const char* extensions = eglQueryString(display_, EGL_EXTENSIONS);
        query_age_ = renderer::has_extension(extensions, "EGL_EXT_buffer_age");
        if (!query_age_) {
            EGLint type = 0;
            preserved_ =
                eglGetConfigAttrib(display_, config_, EGL_SURFACE_TYPE, &type) &&
                (type & EGL_SWAP_BEHAVIOR_PRESERVED_BIT) != 0 &&
                eglSurfaceAttrib(display_, surface_, EGL_SWAP_BEHAVIOR, EGL_BUFFER_PRESERVED);
        }
        const char* name = renderer::has_extension(extensions, "EGL_KHR_swap_buffers_with_damage")
                               ? "eglSwapBuffersWithDamageKHR"
                           : renderer::has_extension(extensions, "EGL_EXT_swap_buffers_with_damage")
                               ? "eglSwapBuffersWithDamageEXT"
                               : nullptr;
        if (name) {
            swap_with_damage_ =
                reinterpret_cast<PFNEGLSWAPBUFFERSWITHDAMAGEKHRPROC>(eglGetProcAddress(name));
        }
    }

    EGLDisplay display_ = EGL_NO_DISPLAY;
    EGLConfig config_ = nullptr;
    EGLint swap_interval_ = 1;  // 0 where the rendering settings turn vertical sync off
    EGLContext context_ = EGL_NO_CONTEXT;
    EGLSurface surface_ = EGL_NO_SURFACE;
    bool platform_ = false;
    bool query_age_ = false;
    bool preserved_ = false;
    bool presented_ = false;
    PFNEGLSWAPBUFFERSWITHDAMAGEKHRPROC swap_with_damage_ = nullptr;
    Visual* visual_ = nullptr;
    int depth_ = 0;
};

}  // namespace

GlConfigResult choose_egl_config(Display* display, const runner::GlRequest& request) {
    auto surface = std::make_unique<EglSurface>();
    if (auto chosen = surface->choose(display, request); !chosen)
        return common::Unexpected{std::move(chosen.error())};
    return GlConfigResult{std::unique_ptr<GlSurface>(std::move(surface))};
}

}  // namespace x11
