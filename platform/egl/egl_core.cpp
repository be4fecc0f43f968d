/*
 * Takes EGL from a native display to a current context and swapped frames, through one table of
 * entry points. The order is fixed: `choose` opens the display, tries desktop OpenGL and then
 * OpenGL ES, and leaves the display, configuration and context in the members; `attach` makes the
 * surface from that display and configuration and makes it current with the context;
 * `make_current` and `swap_buffers` then serve the frames. How the display was obtained also
 * decides which call makes the surface.
 */
#include "egl/egl_core.hpp"

#include <array>
#include <optional>
#include <utility>
#include <vector>

#include "egl/egl_config_walk.hpp"
#include "egl/egl_errors.hpp"
#include "renderer/extension_list.hpp"
#include "runner/error_catalogue.hpp"

namespace egl {

Core::~Core() {
    // A failed `open` leaves the display null, and then no context or surface was ever made.
    if (display_ == no_display) return;
    // EGL only marks a surface or context for deletion while it is current, so both are let go
    // before they are destroyed.
    api_.make_current(display_, no_surface, no_surface, no_context);
    // Reset by hand, because members are destroyed only after this body, when the display may
    // already be terminated; both objects carry that display for their release.
    surface_.reset();
    context_.reset();
    if (api_.terminate) api_.terminate(display_);
}

common::Result<void, runner::Error> Core::open(const Platform* platform, void* native) {
    // Mesa fails eglInitialize with EGL_NOT_INITIALIZED when it can load no driver for the display;
    // glvnd gives no display when no vendor library is installed.
    const auto no_driver = [](std::string details) {
        return error(runner::errors::no_driver(std::move(details)));
    };
    if (platform) {
        // Without client extensions (EGL 1.4 and older) this query fails, which says "none".
        const char* client = api_.query_string(no_display, extensions);
        // The base extension alone is not enough: one of the platform's own two names must be
        // listed as well. The answer is kept for `attach`, whose surface call has to match the way
        // the display was opened.
        platform_display_ = renderer::has_extension(client, "EGL_EXT_platform_base") &&
                            (renderer::has_extension(client, platform->ext) ||
                             renderer::has_extension(client, platform->khr));
    }
    if (platform_display_) {
        auto get_display = reinterpret_cast<GetPlatformDisplayFn>(
            api_.get_proc_address("eglGetPlatformDisplayEXT"));
        // Where the entry point is missing the display stays null and the check below reports it;
        // there is no second try through eglGetDisplay.
        if (get_display) display_ = get_display(platform->platform, native, nullptr);
    } else {
        display_ = api_.get_display(native);
    }
    if (display_ == no_display)
        return no_driver(
            failed(api_, platform_display_ ? "eglGetPlatformDisplayEXT" : "eglGetDisplay"));
    if (!api_.initialize(display_, nullptr, nullptr)) {
        display_ = no_display;  // nothing to terminate
        return no_driver(failed(api_, "eglInitialize"));
    }
    return {};
}

common::Result<void, runner::Error> Core::choose(const Platform* platform, void* native,
                                                 const runner::GlRequest& request,
                                                 const ConfigUsable& usable) {
    // Both attempts share this one display, so a failure to open it ends here without the OpenGL
    // ES retry.
    if (auto opened = open(platform, native); !opened) return opened;
    auto desktop = attempt(opengl_api, opengl_bit, nullptr, request, usable);
    if (desktop) return {};
    // The one retry. EGL's default ES version is 1, which no painter of ours can use.
    const Int es2[] = {context_client_version, 2, none};
    // The desktop attempt's error is kept rather than returned, since the final message gives the
    // details of both.
    auto es = attempt(opengl_es_api, opengl_es2_bit, es2, request, usable);
    if (es) return {};
    // One attempt that got as far as a configuration is enough: no desktop configuration but a
    // refused OpenGL ES context is reported as the OpenGL kind.
    const runner::ErrorKind kind = desktop.error().kind == runner::ErrorKind::opengl ||
                                           es.error().kind == runner::ErrorKind::opengl
                                       ? runner::ErrorKind::opengl
                                       : runner::ErrorKind::no_gl_configuration;
    return error(runner::errors::context_failed(kind, desktop.error().details, es.error().details));
}

// One API from start to finish: bound, its window configurations for the request (RGB at least 8
// bits each, its depth, stencil and samples, in EGL's order, at most 64), the walk, the context.
common::Result<void, runner::Error> Core::attempt(Enum api, Int renderable,
                                                  const Int* context_attributes,
                                                  const runner::GlRequest& request,
                                                  const ConfigUsable& usable) {
    // The bound API decides which kind of context eglCreateContext makes, so this comes before
    // anything else in the attempt.
    if (!api_.bind_api(api))
        return common::Unexpected{runner::errors::no_configuration(failed(api_, "eglBindAPI"))};
    // Names and values in pairs, ended by `none`. EGL treats the sizes as minimums, so deeper
    // colours can be listed too and the walk below must still look for exactly 8 bits.
    const Int attributes[] = {surface_type,
                              window_bit,
                              renderable_type,
                              renderable,
                              red_size,
                              8,
                              green_size,
                              8,
                              blue_size,
                              8,
                              depth_size,
                              request.depth_bits,
                              stencil_size,
                              request.stencil_bits,
                              samples,
                              request.multisampling,
                              none};
    std::array<Config, 64> configs{};
    Int count = 0;
    if (!api_.choose_config(display_, attributes, configs.data(), static_cast<Int>(configs.size()),
                            &count))
        return common::Unexpected{
            runner::errors::no_configuration(failed(api_, "eglChooseConfig"))};
    std::vector<ConfigBits> bits;
    // Keeps the loop inside the array whatever count comes back: a negative one lists nothing and
    // one above 64 is cut to 64. An empty list then ends as "no matching configuration".
    const std::size_t listed = count < 0 ? 0 : std::min<std::size_t>(count, configs.size());
    bits.reserve(listed);
    for (std::size_t i = 0; i < listed; ++i) {
        ConfigBits b;
        b.red = attribute(configs[i], red_size);
        b.green = attribute(configs[i], green_size);
        b.blue = attribute(configs[i], blue_size);
        b.alpha = attribute(configs[i], alpha_size);
        b.slow = attribute(configs[i], config_caveat) == slow_config;
        // Without a condition from the layer, `usable` keeps its default of true.
        if (usable) b.usable = usable(configs[i]);
        bits.push_back(b);
    }
    const std::optional<std::size_t> chosen = exact_rgb8(bits, request.hardware_acceleration);
    if (!chosen)
        return common::Unexpected{
            runner::errors::no_matching_configuration("eglChooseConfig", request)};
    // `attach` makes the surface with this same configuration, which keeps it compatible with the
    // context. It is meaningful only once an attempt succeeds: a refused context leaves it set
    // until the next attempt overwrites it.
    config_ = configs[*chosen];
    Context context = api_.create_context(display_, config_, no_context, context_attributes);
    if (context == no_context)
        return common::Unexpected{
            runner::errors::context_refused(failed(api_, "eglCreateContext"))};
    context_ = ContextObject(context, {&api_, display_});
    return {};
}

common::Result<void, runner::Error> Core::attach(void* platform_window, NativeWindow native,
                                                 Int swap_interval) {
    Surface surface = no_surface;
    // The platform call takes a pointer to the native window, the older one the window itself,
    // hence the two parameters.
    if (platform_display_) {
        auto create = reinterpret_cast<CreatePlatformWindowSurfaceFn>(
            api_.get_proc_address("eglCreatePlatformWindowSurfaceEXT"));
        if (create) surface = create(display_, config_, platform_window, nullptr);
    } else {
        surface = api_.create_window_surface(display_, config_, native, nullptr);
    }
    if (surface == no_surface)
        return error(runner::errors::surface_failed(failed(api_, "eglCreateWindowSurface")));
    // Stored before `make_current`, which reads the surface from the member. The swap interval
    // comes after it, because EGL applies the interval to the surface that is current.
    surface_ = SurfaceObject(surface, {&api_, display_});
    if (auto current = make_current(); !current)
        return error(runner::errors::not_made_current(current.error()));
    // Frames are then not paced by the display, which is all a failure here costs.
    (void)api_.swap_interval(display_, swap_interval);
    partial_.choose(api_, display_, config_, surface_.get());
    return {};
}

common::Result<void, std::string> Core::make_current() {
    // Skips the call when nothing would change. Checking the draw surface is enough for surfaces
    // bound here, as the same one is bound for drawing and reading.
    if (api_.get_current_context() == context_.get() &&
        api_.get_current_surface(draw) == surface_.get())
        return {};
    if (!api_.make_current(display_, surface_.get(), surface_.get(), context_.get()))
        return common::Unexpected{failed(api_, "eglMakeCurrent")};
    return {};
}

common::Result<void, std::string> Core::swap_buffers() {
    // EGL expects the surface to be current on the calling thread, so `make_current` has to come
    // first.
    if (!api_.swap_buffers(display_, surface_.get()))
        return common::Unexpected{failed(api_, "eglSwapBuffers")};
    return {};
}

Int Core::attribute(Config config, Int attribute) const {
    Int value = 0;
    // In the walk, a colour size that cannot be read therefore rules the configuration out, while
    // an unreadable alpha counts as none and an unreadable caveat as not slow.
    if (!api_.get_config_attrib(display_, config, attribute, &value)) return 0;
    return value;
}

}  // namespace egl
