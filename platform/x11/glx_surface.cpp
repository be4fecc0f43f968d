// OpenGL through GLX: the fallback when EGL cannot be set up. The library is loaded only then, so
// a program that gets EGL never pays for loading it.
#include <GL/glx.h>
#include <dlfcn.h>

#include <string>
#include <string_view>
#include <utility>

#include "renderer/extension_list.hpp"
#include "runner/acceleration_passes.hpp"
#include "runner/error_catalogue.hpp"
#include "runner/swap_rect.hpp"
#include "x11/x11_gl_surface.hpp"
#include "x11/x_errors.hpp"
#include "x11/x_resources.hpp"

namespace x11 {

namespace {

// Mesa's software rasterisers, by the names their GL_RENDERER strings start with.
constexpr bool is_software_renderer(std::string_view renderer) {
    return renderer.starts_with("llvmpipe") || renderer.starts_with("softpipe") ||
           renderer.starts_with("Software Rasterizer");
}

// The GLX entry points used here, looked up in the loaded library.
struct GlxFunctions {
    decltype(&glXQueryExtension) query_extension = nullptr;
    decltype(&glXQueryExtensionsString) extensions_string = nullptr;
    decltype(&glXChooseFBConfig) choose_fb_config = nullptr;
    decltype(&glXGetVisualFromFBConfig) visual_from_config = nullptr;
    decltype(&glXGetFBConfigAttrib) config_attrib = nullptr;
    decltype(&glXCreateNewContext) create_new_context = nullptr;
    decltype(&glXCreateWindow) create_window = nullptr;
    decltype(&glXDestroyWindow) destroy_window = nullptr;
    decltype(&glXDestroyContext) destroy_context = nullptr;
    decltype(&glXMakeContextCurrent) make_context_current = nullptr;
    decltype(&glXGetCurrentContext) current_context = nullptr;
    decltype(&glXGetCurrentDrawable) current_drawable = nullptr;
    decltype(&glXSwapBuffers) swap_buffers = nullptr;
    decltype(&glXGetProcAddressARB) get_proc_address = nullptr;
    decltype(&glXQueryDrawable) query_drawable = nullptr;
    decltype(&glXIsDirect) is_direct = nullptr;

    bool load(void* lib) {
        const auto get = [lib](auto& fn, const char* name) {
            fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(dlsym(lib, name));
            return fn != nullptr;
        };
        return get(query_extension, "glXQueryExtension") &&
               get(extensions_string, "glXQueryExtensionsString") &&
               get(choose_fb_config, "glXChooseFBConfig") &&
               get(visual_from_config, "glXGetVisualFromFBConfig") &&
               get(config_attrib, "glXGetFBConfigAttrib") &&
               get(create_new_context, "glXCreateNewContext") &&
               get(create_window, "glXCreateWindow") && get(destroy_window, "glXDestroyWindow") &&
               get(destroy_context, "glXDestroyContext") &&
               get(make_context_current, "glXMakeContextCurrent") &&
               get(current_context, "glXGetCurrentContext") &&
               get(current_drawable, "glXGetCurrentDrawable") &&
               get(swap_buffers, "glXSwapBuffers") &&
               get(get_proc_address, "glXGetProcAddressARB") &&
               get(query_drawable, "glXQueryDrawable") && get(is_direct, "glXIsDirect");
    }
};

class GlxSurface final : public GlSurface {
  public:
    ~GlxSurface() override {
        if (display_ && f_.make_context_current) {
            if (context_) f_.make_context_current(display_, None, None, nullptr);
            if (drawable_) f_.destroy_window(display_, drawable_);
            if (context_) f_.destroy_context(display_, context_);
        }
        // The library stays loaded: drivers register exit handlers that must still find it.
    }

    common::Result<void, runner::Error> choose(Display* display, const runner::GlRequest& request) {
        const auto no_config = [](runner::Error error) {
            return common::Unexpected{runner::errors::through("GLX", std::move(error))};
        };
        swap_interval_ = request.vsync ? 1 : 0;
        void* lib = dlopen("libGLX.so.0", RTLD_NOW | RTLD_LOCAL);
        if (!lib) lib = dlopen("libGL.so.1", RTLD_NOW | RTLD_LOCAL);
        if (!lib)
            return no_config(
                runner::errors::no_configuration("no GLX library (libGLX.so.0, libGL.so.1)"));
        if (!f_.load(lib))
            return no_config(runner::errors::no_configuration("the GLX library lacks GLX 1.3"));
        int error_base = 0, event_base = 0;
        if (!f_.query_extension(display, &error_base, &event_base))
            return no_config(runner::errors::no_configuration("the display has no GLX extension"));
        display_ = display;

        const int attribs[] = {GLX_X_RENDERABLE,
                               True,
                               GLX_DRAWABLE_TYPE,
                               GLX_WINDOW_BIT,
                               GLX_RENDER_TYPE,
                               GLX_RGBA_BIT,
                               GLX_DOUBLEBUFFER,
                               True,
                               GLX_RED_SIZE,
                               8,
                               GLX_GREEN_SIZE,
                               8,
                               GLX_BLUE_SIZE,
                               8,
                               GLX_DEPTH_SIZE,
                               request.depth_bits,
                               GLX_STENCIL_SIZE,
                               request.stencil_bits,
                               GLX_SAMPLES,
                               request.multisampling,
                               None};
        int count = 0;
        const XMemory<GLXFBConfig> configs(
            f_.choose_fb_config(display, DefaultScreen(display), attribs, &count));
        // The first with an ordinary 24-bit visual, within each pass of the acceleration setting.
        for (const runner::AccelerationPass& pass :
             runner::acceleration_passes(request.hardware_acceleration)) {
            for (int i = 0; configs && i < count && !visual_info_; ++i) {
                int caveat = GLX_NONE;
                f_.config_attrib(display, configs.get()[i], GLX_CONFIG_CAVEAT, &caveat);
                if (!pass.accepts(runner::acceleration_of_caveat(caveat == GLX_SLOW_CONFIG)))
                    continue;
                XMemory<XVisualInfo> info(f_.visual_from_config(display, configs.get()[i]));
                if (info && info->depth == 24) {
                    config_ = configs.get()[i];
                    visual_info_ = std::move(info);
                }
            }
        }
        if (!visual_info_) {
            return no_config(
                runner::errors::no_matching_configuration("glXChooseFBConfig", request));
        }
        return {};
    }

    bool presents_part() const override {
        return renderer::has_extension(f_.extensions_string(display_, DefaultScreen(display_)),
                                       "GLX_MESA_copy_sub_buffer");
    }
    Visual* visual() const override { return visual_info_->visual; }
    int depth() const override { return visual_info_->depth; }

    common::Result<void, runner::Error> attach(::Window window, runner::PixelSize) override {
        const auto gl_error = [](runner::Error error) {
            return common::Unexpected{runner::errors::through("GLX", std::move(error))};
        };
        const char* extensions = f_.extensions_string(display_, DefaultScreen(display_));
        {
            // A refused context shows as an X error, not only as a null result.
            XErrorTrap trap(display_);
            context_ = f_.create_new_context(display_, config_, GLX_RGBA_TYPE, nullptr, True);
            if (!context_ && renderer::has_extension(extensions, "GLX_ARB_create_context") &&
                renderer::has_extension(extensions, "GLX_EXT_create_context_es2_profile")) {
                // The one retry: OpenGL ES 2.0.
                auto create =
                    reinterpret_cast<PFNGLXCREATECONTEXTATTRIBSARBPROC>(f_.get_proc_address(
                        reinterpret_cast<const GLubyte*>("glXCreateContextAttribsARB")));
                const int es2[] = {GLX_CONTEXT_MAJOR_VERSION_ARB,
                                   2,
                                   GLX_CONTEXT_MINOR_VERSION_ARB,
                                   0,
                                   GLX_CONTEXT_PROFILE_MASK_ARB,
                                   GLX_CONTEXT_ES2_PROFILE_BIT_EXT,
                                   None};
                if (create) context_ = create(display_, config_, nullptr, True, es2);
            }
            if (!context_)
                return gl_error(runner::errors::context_refused("glXCreateNewContext failed" +
                                                                trap.describe()));
            // Workaround(Mesa): a GLX library that could load no driver hands out contexts the
            // X server renders (where it allows that): OpenGL 1.4 at most, which cannot paint.
            if (!f_.is_direct(display_, context_)) {
                return gl_error(runner::errors::no_direct_rendering());
            }
            drawable_ = f_.create_window(display_, config_, window, nullptr);
            if (!drawable_)
                return gl_error(
                    runner::errors::surface_failed("glXCreateWindow failed" + trap.describe()));
        }
        if (auto current = make_current(); !current)
            return gl_error(runner::errors::not_made_current(current.error()));
        set_swap_interval(extensions);
        choose_partial_frames(extensions);
        return {};
    }

    common::Result<void, std::string> make_current() override {
        if (f_.current_context() == context_ && f_.current_drawable() == drawable_) return {};
        if (!f_.make_context_current(display_, drawable_, drawable_, context_))
            return common::Unexpected{std::string("glXMakeContextCurrent failed")};
        return {};
    }

    int buffer_age() override {
        if (copy_sub_buffer_) return back_buffer_kept_ ? 1 : 0;
        if (!query_age_) return 0;
        unsigned int age = 0;
        f_.query_drawable(display_, drawable_, GLX_BACK_BUFFER_AGE_EXT, &age);
        return age <= 64 ? static_cast<int>(age) : 0;
    }

    void window_resized(runner::PixelSize) override {
        // Workaround(Mesa): the software rasteriser learns a window's new size only at a swap; a
        // sub-buffer copy leaves the back buffer at the old size. One swap of the picture already
        // shown (the kept back buffer) makes it take the size the window has when the next frame
        // is drawn, with contents unknown; until a frame is presented, no further swap is needed.
        if (!copy_sub_buffer_ || !back_buffer_kept_) return;
        f_.swap_buffers(display_, drawable_);
        back_buffer_kept_ = false;
    }

    common::Result<Swap, std::string> swap_buffers(const toolkit::PixelRect& changed,
                                                   runner::PixelSize surface) override {
        if (copy_sub_buffer_) {
            // The back buffer stays as it is: the next frame draws over this one's picture.
            back_buffer_kept_ = true;
            const runner::SwapRect r = runner::swap_rect(changed, surface);
            copy_sub_buffer_(display_, drawable_, r.x, r.y, r.width, r.height);
            return Swap::presented;
        }
        f_.swap_buffers(display_, drawable_);
        return Swap::presented;
    }

    void* proc_address(const char* name) const override {
        return reinterpret_cast<void*>(f_.get_proc_address(reinterpret_cast<const GLubyte*>(name)));
    }

    const char* interface_name() const override { return "GLX"; }

  private:
    // Workaround(Xvfb): glXGetProcAddress answers every name with a stub, even for functions the
    // server does not support (under Xvfb calling the glXSwapIntervalEXT stub crashed), so the
    // extension string is the only trustworthy sign. A missing or failing call is ignored.
    void set_swap_interval(const char* extensions) {
        const auto proc = [this](const char* name) {
            return f_.get_proc_address(reinterpret_cast<const GLubyte*>(name));
        };
        if (renderer::has_extension(extensions, "GLX_EXT_swap_control")) {
            auto fn = reinterpret_cast<PFNGLXSWAPINTERVALEXTPROC>(proc("glXSwapIntervalEXT"));
            if (fn) fn(display_, drawable_, swap_interval_);
        } else if (renderer::has_extension(extensions, "GLX_MESA_swap_control")) {
            auto fn = reinterpret_cast<int (*)(unsigned)>(proc("glXSwapIntervalMESA"));
            if (fn) fn(static_cast<unsigned>(swap_interval_));
        } else if (renderer::has_extension(extensions, "GLX_SGI_swap_control")) {
            // This one cannot turn the wait off (0 is an error), only leave the driver's own.
            auto fn = reinterpret_cast<PFNGLXSWAPINTERVALSGIPROC>(proc("glXSwapIntervalSGI"));
            if (fn && swap_interval_ > 0) fn(swap_interval_);
        }
    }

    // Mesa's software rasteriser presents by putting the back buffer's pixels into the window
    // (through shared memory), whether it swaps or copies; copying only the changed rectangle is
    // the same operation on fewer pixels, and it keeps the back buffer. A swap there waits for
    // nothing, so no pacing is lost. Hardware drivers keep swapping: their swaps wait for the
    // display and may flip instead of copying; their buffer age is read where listed.
    void choose_partial_frames(const char* extensions) {
        query_age_ = renderer::has_extension(extensions, "GLX_EXT_buffer_age");
        if (!renderer::has_extension(extensions, "GLX_MESA_copy_sub_buffer")) return;
        auto get_string = reinterpret_cast<const GLubyte* (*)(GLenum)>(
            f_.get_proc_address(reinterpret_cast<const GLubyte*>("glGetString")));
        const GLubyte* renderer = get_string ? get_string(GL_RENDERER) : nullptr;
        if (!renderer || !is_software_renderer(reinterpret_cast<const char*>(renderer))) return;
        copy_sub_buffer_ = reinterpret_cast<void (*)(Display*, GLXDrawable, int, int, int, int)>(
            f_.get_proc_address(reinterpret_cast<const GLubyte*>("glXCopySubBufferMESA")));
    }

    GlxFunctions f_;
    Display* display_ = nullptr;
    GLXFBConfig config_ = nullptr;
    int swap_interval_ = 1;  // 0 where the rendering settings turn vertical sync off
    XMemory<XVisualInfo> visual_info_;
    GLXContext context_ = nullptr;
    GLXWindow drawable_ = 0;
    bool query_age_ = false;
    bool back_buffer_kept_ = false;  // under sub-buffer copies: holds the last presented picture
    void (*copy_sub_buffer_)(Display*, GLXDrawable, int, int, int, int) = nullptr;
};

}  // namespace

GlConfigResult choose_glx_config(Display* display, const runner::GlRequest& request) {
    auto surface = std::make_unique<GlxSurface>();
    if (auto chosen = surface->choose(display, request); !chosen)
        return common::Unexpected{std::move(chosen.error())};
    return GlConfigResult{std::unique_ptr<GlSurface>(std::move(surface))};
}

}  // namespace x11
