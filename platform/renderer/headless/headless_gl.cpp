/*
 * Builds an off-screen OpenGL context through EGL and reads its pixels back. Creation runs in a
 * fixed order: open and initialise a display, bind the client API, choose a config, create a
 * pbuffer and a context from it, make them current, then resolve the two GL functions that reading
 * needs. The EGL handles sit in one holder whose destructor releases what was made, so a step that
 * fails can simply return its error text. Reading acts on the context that creation left current
 * on the calling thread.
 */
#include "renderer/headless/headless_gl.hpp"

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <cstdio>
#include <cstring>

#include "renderer/gl_types.hpp"

namespace renderer::headless {
namespace {

using ReadPixels = void (*)(gl::GLint, gl::GLint, gl::GLsizei, gl::GLsizei, gl::GLenum, gl::GLenum,
                            void*);
using Finish = void (*)();

template <class F>
F egl_function(const char* name) {
    return reinterpret_cast<F>(eglGetProcAddress(name));
}

// eglGetError returns the calling thread's last error and resets it, so this has to run right
// after the failing call, before another EGL call replaces the code.
std::string egl_error(const char* what) {
    char code[16];
    std::snprintf(code, sizeof code, "0x%04X", static_cast<unsigned>(eglGetError()));
    return std::string(what) + " failed (EGL error " + code + ")";
}

// Looks for a whole word in the space-separated list. A bare strstr would also accept a name that
// is only the beginning of a longer one, so both neighbours of a match are checked and the search
// goes on after a rejected match.
bool client_extension(const char* name) {
    // Client extensions are queried without a display; a null answer counts as not having the
    // extension.
    const char* list = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    if (list == nullptr) return false;
    const std::size_t n = std::strlen(name);
    for (const char* p = std::strstr(list, name); p != nullptr; p = std::strstr(p + n, name)) {
        // The p == list test comes first so that p[-1] is not read before the start of the list.
        const bool starts = p == list || p[-1] == ' ';
        const bool ends = p[n] == '\0' || p[n] == ' ';
        if (starts && ends) return true;
    }
    return false;
}

// Mesa's surfaceless platform needs nothing running; the default display is a last resort that
// may look for a display server.
EGLDisplay open_display() {
    if (client_extension("EGL_MESA_platform_surfaceless")) {
        auto get_platform_display =
            egl_function<PFNEGLGETPLATFORMDISPLAYEXTPROC>("eglGetPlatformDisplayEXT");
        if (get_platform_display != nullptr) {
            EGLDisplay d =
                get_platform_display(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
            if (d != EGL_NO_DISPLAY) return d;
        }
    }
    return eglGetDisplay(EGL_DEFAULT_DISPLAY);
}

}  // namespace

struct HeadlessGl::Egl {
    EGLDisplay display = EGL_NO_DISPLAY;
    EGLSurface surface = EGL_NO_SURFACE;
    EGLContext context = EGL_NO_CONTEXT;
    ReadPixels read_pixels = nullptr;
    Finish finish = nullptr;

    // Unbinds first, because EGL puts off destroying a context or surface while it is current. The
    // checks against the EGL_NO_ values let a half-built object be destroyed after a failed
    // creation step.
    ~Egl() {
        if (display == EGL_NO_DISPLAY) return;
        eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        if (context != EGL_NO_CONTEXT) eglDestroyContext(display, context);
        if (surface != EGL_NO_SURFACE) eglDestroySurface(display, surface);
        // The display stays initialised: EGL counts it once per process, and other contexts of
        // this process may still use it.
    }
};

common::Result<std::unique_ptr<HeadlessGl>, std::string> HeadlessGl::create(Api api,
                                                                            std::uint32_t width,
                                                                            std::uint32_t height) {
    auto egl = std::make_unique<Egl>();
    egl->display = open_display();
    if (egl->display == EGL_NO_DISPLAY) return common::Unexpected{egl_error("eglGetDisplay")};
    if (!eglInitialize(egl->display, nullptr, nullptr)) {
        // With the handle cleared, the destructor returns at once instead of making calls on a
        // display that was not initialised.
        egl->display = EGL_NO_DISPLAY;
        return common::Unexpected{egl_error("eglInitialize")};
    }
    const bool es = api == Api::es;
    // The bound API is per-thread state that decides which kind of context eglCreateContext makes,
    // so it is set before that call.
    if (!eglBindAPI(es ? EGL_OPENGL_ES_API : EGL_OPENGL_API)) {
        return common::Unexpected{egl_error("eglBindAPI")};
    }

    const EGLint config_attribs[] = {EGL_SURFACE_TYPE,
                                     EGL_PBUFFER_BIT,
                                     EGL_RENDERABLE_TYPE,
                                     es ? EGL_OPENGL_ES2_BIT : EGL_OPENGL_BIT,
                                     EGL_RED_SIZE,
                                     8,
                                     EGL_GREEN_SIZE,
                                     8,
                                     EGL_BLUE_SIZE,
                                     8,
                                     EGL_ALPHA_SIZE,
                                     8,
                                     EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    // eglChooseConfig can succeed without finding a match, which leaves count at 0, so both
    // results are tested.
    if (!eglChooseConfig(egl->display, config_attribs, &config, 1, &count) || count < 1) {
        return common::Unexpected{egl_error("eglChooseConfig (RGBA8 pbuffer)")};
    }
    const EGLint surface_attribs[] = {EGL_WIDTH, static_cast<EGLint>(width), EGL_HEIGHT,
                                      static_cast<EGLint>(height), EGL_NONE};
    egl->surface = eglCreatePbufferSurface(egl->display, config, surface_attribs);
    if (egl->surface == EGL_NO_SURFACE) {
        return common::Unexpected{egl_error("eglCreatePbufferSurface")};
    }

    const EGLint es_attribs[] = {EGL_CONTEXT_MAJOR_VERSION, 2, EGL_NONE};
    const EGLint core_attribs[] = {EGL_CONTEXT_MAJOR_VERSION,
                                   3,
                                   EGL_CONTEXT_MINOR_VERSION,
                                   3,
                                   EGL_CONTEXT_OPENGL_PROFILE_MASK,
                                   EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT,
                                   EGL_NONE};
    const EGLint* context_attribs = api == Api::es             ? es_attribs
                                    : api == Api::desktop_core ? core_attribs
                                                               : nullptr;
    egl->context = eglCreateContext(egl->display, config, EGL_NO_CONTEXT, context_attribs);
    if (egl->context == EGL_NO_CONTEXT) return common::Unexpected{egl_error("eglCreateContext")};
    if (!eglMakeCurrent(egl->display, egl->surface, egl->surface, egl->context)) {
        return common::Unexpected{egl_error("eglMakeCurrent")};
    }
    egl->read_pixels = egl_function<ReadPixels>("glReadPixels");
    egl->finish = egl_function<Finish>("glFinish");
    if (egl->read_pixels == nullptr || egl->finish == nullptr) {
        return common::Unexpected{std::string("glReadPixels or glFinish is missing")};
    }
    return std::unique_ptr<HeadlessGl>(new HeadlessGl(std::move(egl), width, height));
}

HeadlessGl::HeadlessGl(std::unique_ptr<Egl> egl, std::uint32_t width, std::uint32_t height)
    : egl_(std::move(egl)), width_(width), height_(height) {}

HeadlessGl::~HeadlessGl() = default;

void* HeadlessGl::load(const char* name, void*) {
    return reinterpret_cast<void*>(eglGetProcAddress(name));
}

// GL returns rows from the bottom up, so they are copied in reverse: with height 4, output row 0
// comes from row 3. An RGBA row is a multiple of 4 bytes long, so GL's default pack alignment of 4
// adds no padding; width 3 gives 12 bytes.
std::vector<std::uint8_t> HeadlessGl::read_pixels() const {
    const std::size_t row = std::size_t{width_} * 4;
    std::vector<std::uint8_t> bottom_up(row * height_);
    egl_->finish();
    egl_->read_pixels(0, 0, static_cast<gl::GLsizei>(width_), static_cast<gl::GLsizei>(height_),
                      gl::GL_RGBA, gl::GL_UNSIGNED_BYTE, bottom_up.data());
    std::vector<std::uint8_t> top_down(bottom_up.size());
    for (std::uint32_t y = 0; y < height_; ++y) {
        std::memcpy(top_down.data() + row * y, bottom_up.data() + row * (height_ - 1 - y), row);
    }
    return top_down;
}

}  // namespace renderer::headless
