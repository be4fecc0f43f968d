// The fallback interface: EGL, from "libEGL.dll" or else "atioglxx.dll", tried when WGL cannot be
// set up. The few EGL names needed are declared here: the cross compiler ships no EGL headers.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "runner/error_catalogue.hpp"
#include "runner/window_attributes.hpp"
#include "win32/format_choice.hpp"
#include "win32/gl_surface.hpp"
#include "win32/handles.hpp"
#include "win32/loaded_function.hpp"
#include "win32/text.hpp"

namespace win32 {

namespace {

using EGLDisplay = void*;
using EGLConfig = void*;
using EGLContext = void*;
using EGLSurface = void*;
using EGLint = std::int32_t;
using EGLBoolean = unsigned int;
using EGLenum = unsigned int;

// These are the numeric values the EGL headers assign. They go to the library unchanged, so each
// must match the standard exactly.
constexpr EGLint egl_none = 0x3038;
constexpr EGLint egl_red_size = 0x3024;
constexpr EGLint egl_green_size = 0x3023;
constexpr EGLint egl_blue_size = 0x3022;
constexpr EGLint egl_alpha_size = 0x3021;
constexpr EGLint egl_depth_size = 0x3025;
constexpr EGLint egl_stencil_size = 0x3026;
constexpr EGLint egl_samples = 0x3031;
constexpr EGLint egl_config_caveat = 0x3027;
constexpr EGLint egl_slow_config = 0x3050;
constexpr EGLint egl_surface_type = 0x3033;
constexpr EGLint egl_window_bit = 0x0004;
constexpr EGLint egl_renderable_type = 0x3040;
constexpr EGLint egl_opengl_bit = 0x0008;
// Shares the value 4 with egl_window_bit without a clash: one is a bit of the renderable-type
// mask, the other of the surface-type mask.
constexpr EGLint egl_opengl_es2_bit = 0x0004;
constexpr EGLint egl_context_client_version = 0x3098;
constexpr EGLenum egl_opengl_api = 0x30A2;
constexpr EGLenum egl_opengl_es_api = 0x30A0;

using GetDisplayFn = EGLDisplay(__stdcall*)(HDC);
using InitializeFn = EGLBoolean(__stdcall*)(EGLDisplay, EGLint*, EGLint*);
using TerminateFn = EGLBoolean(__stdcall*)(EGLDisplay);
using BindApiFn = EGLBoolean(__stdcall*)(EGLenum);
using ChooseConfigFn = EGLBoolean(__stdcall*)(EGLDisplay, const EGLint*, EGLConfig*, EGLint,
                                              EGLint*);
using CreateWindowSurfaceFn = EGLSurface(__stdcall*)(EGLDisplay, EGLConfig, HWND, const EGLint*);
using CreateContextFn = EGLContext(__stdcall*)(EGLDisplay, EGLConfig, EGLContext, const EGLint*);
using DestroySurfaceFn = EGLBoolean(__stdcall*)(EGLDisplay, EGLSurface);
using DestroyContextFn = EGLBoolean(__stdcall*)(EGLDisplay, EGLContext);
using MakeCurrentFn = EGLBoolean(__stdcall*)(EGLDisplay, EGLSurface, EGLSurface, EGLContext);
using SwapBuffersFn = EGLBoolean(__stdcall*)(EGLDisplay, EGLSurface);
using SwapIntervalFn = EGLBoolean(__stdcall*)(EGLDisplay, EGLint);
using GetProcAddressFn = void*(__stdcall*)(const char*);
using GetErrorFn = EGLint(__stdcall*)();
using GetConfigAttribFn = EGLBoolean(__stdcall*)(EGLDisplay, EGLConfig, EGLint, EGLint*);

// A table of entry points looked up at run time, so the program has no link-time dependency on an
// EGL library. The pointers are plain values and copy freely, but they are valid only while the
// module they came from stays loaded.
struct Egl {
    GetDisplayFn get_display = nullptr;
    InitializeFn initialize = nullptr;
    TerminateFn terminate = nullptr;
    BindApiFn bind_api = nullptr;
    ChooseConfigFn choose_config = nullptr;
    CreateWindowSurfaceFn create_window_surface = nullptr;
    CreateContextFn create_context = nullptr;
    DestroySurfaceFn destroy_surface = nullptr;
    DestroyContextFn destroy_context = nullptr;
    MakeCurrentFn make_current = nullptr;
    SwapBuffersFn swap_buffers = nullptr;
    SwapIntervalFn swap_interval = nullptr;
    GetProcAddressFn get_proc_address = nullptr;
    GetErrorFn get_error = nullptr;
    GetConfigAttribFn get_config_attrib = nullptr;  // optional: without it, EGL's first choice

    // Looks up every name before judging, then succeeds only if all the required ones were found.
    // get_config_attrib is left out of that test: a library lacking only this one still loads, and
    // with_acceleration then keeps EGL's first choice.
    bool load(HMODULE m) {
        get_display = load_function<GetDisplayFn>(m, "eglGetDisplay");
        initialize = load_function<InitializeFn>(m, "eglInitialize");
        terminate = load_function<TerminateFn>(m, "eglTerminate");
        bind_api = load_function<BindApiFn>(m, "eglBindAPI");
        choose_config = load_function<ChooseConfigFn>(m, "eglChooseConfig");
        create_window_surface = load_function<CreateWindowSurfaceFn>(m, "eglCreateWindowSurface");
        create_context = load_function<CreateContextFn>(m, "eglCreateContext");
        destroy_surface = load_function<DestroySurfaceFn>(m, "eglDestroySurface");
        destroy_context = load_function<DestroyContextFn>(m, "eglDestroyContext");
        make_current = load_function<MakeCurrentFn>(m, "eglMakeCurrent");
        swap_buffers = load_function<SwapBuffersFn>(m, "eglSwapBuffers");
        swap_interval = load_function<SwapIntervalFn>(m, "eglSwapInterval");
        get_proc_address = load_function<GetProcAddressFn>(m, "eglGetProcAddress");
        get_error = load_function<GetErrorFn>(m, "eglGetError");
        get_config_attrib = load_function<GetConfigAttribFn>(m, "eglGetConfigAttrib");
        return get_display && initialize && terminate && bind_api && choose_config &&
               create_window_surface && create_context && destroy_surface && destroy_context &&
               make_current && swap_buffers && swap_interval && get_proc_address && get_error;
    }

    // eglGetError reports the most recent EGL call on this thread and resets the code, so this
    // must run straight after the failing call, before any other EGL function. A code of 12293
    // becomes "0x3005"; the longest possible text, ten characters and the terminator, fits the
    // buffer.
    std::string error(const char* call) const {
        char code[16];
        std::snprintf(code, sizeof code, "0x%04X", static_cast<unsigned>(get_error()));
        return std::string(call) + " failed: EGL error " + code;
    }
};

// Owns the library, the initialized display, the context and the window surface together. An
// object whose create failed halfway can still be destroyed, because the destructor skips the
// handles that are null.
class EglSurface final : public GlSurface {
  public:
    // Expects a display that has already been initialized, since the destructor terminates it
    // unconditionally. Taking over the library keeps the pointers copied into egl_ valid.
    EglSurface(UniqueModule library, const Egl& egl, EGLDisplay display)
        : library_(std::move(library)), egl_(egl), display_(display) {}
    // Releases the context first, because EGL defers destroying a surface or context that is still
    // current. The display is terminated after both are gone, and the library is unloaded only
    // later, when the members are destroyed, so every call here still has its code in memory.
    ~EglSurface() override {
        egl_.make_current(display_, nullptr, nullptr, nullptr);
        if (surface_) egl_.destroy_surface(display_, surface_);
        if (context_) egl_.destroy_context(display_, context_);
        egl_.terminate(display_);
    }

    // Desktop OpenGL with default attributes, then one retry as OpenGL ES.
    common::Result<void, runner::Error> create(HWND hwnd, const runner::GlRequest& r) {
        // Each attempt keeps its own reason, so that when both fail the error can name the desktop
        // failure as well as the ES one.
        std::string why;
        if (!try_api(egl_opengl_api, egl_opengl_bit, r, nullptr, why)) {
            // EGL's default ES version is 1, which no painter of ours can use.
            const EGLint es2[] = {egl_context_client_version, 2, egl_none};
            std::string es_why;
            if (!try_api(egl_opengl_es_api, egl_opengl_es2_bit, r, es2, es_why)) {
                // config_ tells the two kinds of failure apart. If it is set, a configuration was
                // found but no context came of it; if it is null, no configuration was accepted.
                // It can still hold the desktop attempt's configuration when the ES attempt stops
                // before choosing one.
                const runner::ErrorKind kind =
                    config_ ? runner::ErrorKind::opengl : runner::ErrorKind::no_gl_configuration;
                return common::Unexpected{runner::errors::context_failed(kind, why, es_why)};
            }
        }
        // Must use the same config_ the context was created with, because EGL requires the two to
        // be compatible when they are made current.
        surface_ = egl_.create_window_surface(display_, config_, hwnd, nullptr);
        if (!surface_)
            return common::Unexpected{
                runner::errors::surface_failed(egl_.error("eglCreateWindowSurface"))};
        // Has to come before the swap interval, which EGL applies to the surface bound to the
        // current context.
        if (auto current = make_current(); !current)
            return common::Unexpected{runner::errors::not_made_current(current.error())};
        egl_.swap_interval(display_, r.vsync ? 1 : 0);  // a failure only leaves frames unpaced
        return {};
    }

    // Binds the one surface for both drawing and reading, on the calling thread only.
    common::Result<void, std::string> make_current() override {
        if (!egl_.make_current(display_, surface_, surface_, context_))
            return common::Unexpected{egl_.error("eglMakeCurrent")};
        return {};
    }
    common::Result<void, std::string> swap_buffers() override {
        if (!egl_.swap_buffers(display_, surface_))
            return common::Unexpected{egl_.error("eglSwapBuffers")};
        return {};
    }
    // Some EGL implementations return null for core OpenGL functions, so a null answer is followed
    // by a lookup among the library's own exports. The result can still be null if neither knows
    // the name.
    void* proc_address(const char* name) const override {
        void* p = egl_.get_proc_address(name);
        return p ? p : load_function<void*>(library_.get(), name);
    }

  private:
    // One complete attempt with one client API: bind it, pick a configuration, create the context.
    // On failure it fills `why` and leaves context_ null, so a second attempt has no context to
    // clean up first.
    bool try_api(EGLenum api, EGLint renderable, const runner::GlRequest& r,
                 const EGLint* context_attributes, std::string& why) {
        // The bound API is per-thread state that eglCreateContext reads to decide which kind of
        // context to make, so binding must come before it.
        if (!egl_.bind_api(api)) {
            why = egl_.error("eglBindAPI");
            return false;
        }
        // Name and value pairs, ended by egl_none. EGL treats the sizes and the sample count as
        // minimums, so a request for 4 samples may also bring back configurations with 8.
        const EGLint attributes[] = {egl_red_size,
                                     8,
                                     egl_green_size,
                                     8,
                                     egl_blue_size,
                                     8,
                                     egl_alpha_size,
                                     8,
                                     egl_depth_size,
                                     r.depth_bits,
                                     egl_stencil_size,
                                     r.stencil_bits,
                                     egl_samples,
                                     r.multisampling,
                                     egl_surface_type,
                                     egl_window_bit,
                                     egl_renderable_type,
                                     renderable,
                                     egl_none};
        EGLConfig config = nullptr;
        EGLint count = 0;
        // EGL reports success even when nothing matches, so the count has to be tested as well as
        // the result.
        if (!egl_.choose_config(display_, attributes, &config, 1, &count) || count < 1) {
            why = "no EGL configuration matches: " + runner::describe_request(r);
            return false;
        }
        // Refines EGL's first match by the acceleration setting. Null means that configurations
        // matched but none was acceptable, which gets a message of its own.
        config_ = with_acceleration(attributes, r, config);
        if (!config_) {
            why = "no EGL configuration has the acceleration asked for: " +
                  runner::describe_request(r);
            return false;
        }
        context_ = egl_.create_context(display_, config_, nullptr, context_attributes);
        if (!context_) {
            why = egl_.error("eglCreateContext");
            return false;
        }
        return true;
    }

    // Of the configurations that match `attributes`, the one choose_format takes for the asked
    // acceleration (a slow one counts as unaccelerated); EGL's first choice when nothing is
    // asked or its attributes cannot be read.
    EGLConfig with_acceleration(const EGLint* attributes, const runner::GlRequest& r,
                                EGLConfig first) const {
        if (r.hardware_acceleration == runner::HardwareAcceleration::preferred ||
            !egl_.get_config_attrib)
            return first;
        // At most 64 configurations are compared; EGL writes no more than the size it is given,
        // and later matches are not considered.
        std::array<EGLConfig, 64> configs{};
        EGLint count = 0;
        if (!egl_.choose_config(display_, attributes, configs.data(),
                                static_cast<EGLint>(configs.size()), &count))
            return first;
        std::vector<FormatTraits> traits;
        for (EGLint i = 0; i < std::min(count, static_cast<EGLint>(configs.size())); ++i) {
            // These starting values stand if a query fails: the configuration then counts as not
            // slow and without multisampling.
            EGLint caveat = egl_none, samples = 0;
            egl_.get_config_attrib(display_, configs[i], egl_config_caveat, &caveat);
            egl_.get_config_attrib(display_, configs[i], egl_samples, &samples);
            traits.push_back({true, runner::acceleration_of_caveat(caveat == egl_slow_config),
                              static_cast<std::uint32_t>(samples > 0 ? samples : 0), false});
        }
        // Traits were added in the order of configs, so the chosen index fits both. With
        // acceleration required, 4 samples asked and a list of slow/4, fast/8, fast/4, the slow
        // one is dropped, the fewest samples win and index 2 is taken.
        const std::optional<std::size_t> chosen = choose_format(traits, r);
        return chosen ? configs[*chosen] : nullptr;
    }

    // Declared first so that it is destroyed last, after the destructor body has made its final
    // EGL calls.
    UniqueModule library_;
    Egl egl_;
    EGLDisplay display_;
    EGLConfig config_ = nullptr;
    EGLContext context_ = nullptr;
    EGLSurface surface_ = nullptr;
};

}  // namespace

// Loads a library, fills the function table, initializes the display and lets EglSurface do the
// rest. Failures before the surface object exists are reported as a missing configuration; later
// ones carry the error that create produced.
GlSurfaceResult create_egl_surface(HWND hwnd, HDC dc, const runner::GlRequest& request) {
    std::string why;
    UniqueModule library;
    // The first library that loads is used, even if it later proves to lack entry points. The
    // collected reasons are reported only when neither loads.
    for (const wchar_t* name : {L"libEGL.dll", L"atioglxx.dll"}) {
        library.reset(LoadLibraryW(name));
        if (library) break;
        if (!why.empty()) why += "; ";
        why += last_error_text("LoadLibraryW(" + utf8_from_wide(name) + ")", name);
    }
    const auto no_config = [&](std::string details) {
        return common::Unexpected{runner::errors::no_configuration(std::move(details))};
    };
    if (!library) return no_config(why);
    Egl egl;
    if (!egl.load(library.get())) return no_config("the EGL library lacks entry points");
    EGLDisplay display = egl.get_display(dc);
    if (!display || !egl.initialize(display, nullptr, nullptr))
        return no_config(egl.error("eglInitialize"));
    // From here the surface object owns the library and display, so a failed create cleans up both
    // through its destructor.
    auto surface = std::make_unique<EglSurface>(std::move(library), egl, display);
    if (auto created = surface->create(hwnd, request); !created)
        return common::Unexpected{std::move(created.error())};
    std::unique_ptr<GlSurface> result = std::move(surface);
    return result;
}

}  // namespace win32
