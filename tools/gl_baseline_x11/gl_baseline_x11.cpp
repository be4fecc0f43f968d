// The least an X11 + EGL program can do: one 800 x 600 window titled "Velomire", cleared to the
// dark panel grey and swapped as fast as the driver allows. It is the yardstick that start-up
// time, memory and CPU per frame of the real program are measured against on Linux, so it sets up
// OpenGL the same way (EGL on the X11 platform, the same configuration request, swap interval 1,
// window shown only once the first frame is drawn) and does nothing else. It prints nothing and
// ends with status 0 when the window manager closes it.
//
// With --triangle it also draws one white triangle a frame through a minimal shader program: the
// least a program that shades pixels pays, since on a software rasteriser compiling and running
// the first shader is most of the start-up time and memory beyond the clear.
#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstring>

namespace {

constexpr unsigned kWidth = 800;
constexpr unsigned kHeight = 600;
constexpr unsigned kColorBufferBit = 0x00004000;  // GL_COLOR_BUFFER_BIT

using ClearColorFn = void (*)(float, float, float, float);
using ClearFn = void (*)(unsigned);

// The few GL 2.0 calls that one shaded triangle needs.
struct Triangle {
    unsigned (*create_shader)(unsigned) = nullptr;
    void (*shader_source)(unsigned, int, const char* const*, const int*) = nullptr;
    void (*compile_shader)(unsigned) = nullptr;
    unsigned (*create_program)() = nullptr;
    void (*attach_shader)(unsigned, unsigned) = nullptr;
    void (*bind_attrib_location)(unsigned, unsigned, const char*) = nullptr;
    void (*link_program)(unsigned) = nullptr;
    void (*use_program)(unsigned) = nullptr;
    void (*vertex_attrib_pointer)(unsigned, int, unsigned, unsigned char, int,
                                  const void*) = nullptr;
    void (*enable_vertex_attrib_array)(unsigned) = nullptr;
    void (*draw_arrays)(unsigned, int, int) = nullptr;

    template <class Fn>
    static bool get(Fn& fn, const char* name) {
        fn = reinterpret_cast<Fn>(eglGetProcAddress(name));
        return fn != nullptr;
    }

    // Loads the calls, builds the program and points its one attribute at the corners.
    bool set_up() {
        if (!get(create_shader, "glCreateShader") || !get(shader_source, "glShaderSource") ||
            !get(compile_shader, "glCompileShader") || !get(create_program, "glCreateProgram") ||
            !get(attach_shader, "glAttachShader") ||
            !get(bind_attrib_location, "glBindAttribLocation") ||
            !get(link_program, "glLinkProgram") || !get(use_program, "glUseProgram") ||
            !get(vertex_attrib_pointer, "glVertexAttribPointer") ||
            !get(enable_vertex_attrib_array, "glEnableVertexAttribArray") ||
            !get(draw_arrays, "glDrawArrays"))
            return false;
        const char* vertex = "attribute vec2 p; void main() { gl_Position = vec4(p, 0.0, 1.0); }";
        const char* fragment = "void main() { gl_FragColor = vec4(1.0); }";
        const unsigned program = create_program();
        const unsigned stages[] = {0x8B31, 0x8B30};  // GL_VERTEX_SHADER, GL_FRAGMENT_SHADER
        const char* sources[] = {vertex, fragment};
        for (int i = 0; i < 2; ++i) {
            const unsigned shader = create_shader(stages[i]);
            shader_source(shader, 1, &sources[i], nullptr);
            compile_shader(shader);
            attach_shader(program, shader);
        }
        bind_attrib_location(program, 0, "p");
        link_program(program);
        use_program(program);
        static const float corners[] = {-0.1f, -0.1f, 0.1f, -0.1f, 0.0f, 0.1f};
        vertex_attrib_pointer(0, 2, 0x1406, 0, 0, corners);  // GL_FLOAT
        enable_vertex_attrib_array(0);
        return true;
    }

    void draw() const { draw_arrays(0x0004, 0, 3); }  // GL_TRIANGLES
};

int fail() {
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    const bool shaded = argc > 1 && std::strcmp(argv[1], "--triangle") == 0;
    Display* display = XOpenDisplay(nullptr);
    if (!display) return fail();

    auto get_display = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(
        eglGetProcAddress("eglGetPlatformDisplayEXT"));
    EGLDisplay egl =
        get_display ? get_display(EGL_PLATFORM_X11_EXT, display, nullptr) : eglGetDisplay(display);
    if (egl == EGL_NO_DISPLAY || !eglInitialize(egl, nullptr, nullptr)) return fail();
    eglBindAPI(EGL_OPENGL_API);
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
                              EGL_NONE};
    EGLConfig configs[64];
    EGLint count = 0;
    if (!eglChooseConfig(egl, attribs, configs, 64, &count)) return fail();
    EGLConfig config = nullptr;
    XVisualInfo* visual = nullptr;
    for (EGLint i = 0; i < count && !visual; ++i) {
        EGLint id = 0;
        eglGetConfigAttrib(egl, configs[i], EGL_NATIVE_VISUAL_ID, &id);
        XVisualInfo wanted{};
        wanted.visualid = static_cast<VisualID>(id);
        int n = 0;
        XVisualInfo* info = XGetVisualInfo(display, VisualIDMask, &wanted, &n);
        if (info && n > 0 && info->depth == 24) {
            config = configs[i];
            visual = info;
        } else if (info) {
            XFree(info);
        }
    }
    if (!visual) return fail();

    const Window root = DefaultRootWindow(display);
    XSetWindowAttributes wa{};
    wa.colormap = XCreateColormap(display, root, visual->visual, AllocNone);
    wa.background_pixmap = None;
    wa.event_mask = StructureNotifyMask;
    const Window window =
        XCreateWindow(display, root, 0, 0, kWidth, kHeight, 0, visual->depth, InputOutput,
                      visual->visual, CWColormap | CWBackPixmap | CWEventMask, &wa);
    XStoreName(display, window, "Velomire");
    Atom wm_delete = XInternAtom(display, "WM_DELETE_WINDOW", False);
    XSetWMProtocols(display, window, &wm_delete, 1);

    EGLContext context = eglCreateContext(egl, config, EGL_NO_CONTEXT, nullptr);
    auto create_surface = reinterpret_cast<PFNEGLCREATEPLATFORMWINDOWSURFACEEXTPROC>(
        eglGetProcAddress("eglCreatePlatformWindowSurfaceEXT"));
    Window native = window;
    EGLSurface surface = create_surface ? create_surface(egl, config, &native, nullptr)
                                        : eglCreateWindowSurface(egl, config, window, nullptr);
    if (context == EGL_NO_CONTEXT || surface == EGL_NO_SURFACE) return fail();
    if (!eglMakeCurrent(egl, surface, surface, context)) return fail();
    eglSwapInterval(egl, 1);

    auto clear_color = reinterpret_cast<ClearColorFn>(eglGetProcAddress("glClearColor"));
    auto clear = reinterpret_cast<ClearFn>(eglGetProcAddress("glClear"));
    if (!clear_color || !clear) return fail();
    clear_color(27.0f / 255.0f, 27.0f / 255.0f, 27.0f / 255.0f, 1.0f);
    Triangle triangle;
    if (shaded && !triangle.set_up()) return fail();

    bool first = true;
    for (;;) {
        while (XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == ClientMessage &&
                static_cast<Atom>(event.xclient.data.l[0]) == wm_delete)
                return 0;
        }
        clear(kColorBufferBit);
        if (shaded) triangle.draw();
        if (first) {
            XMapWindow(display, window);
            first = false;
        }
        if (!eglSwapBuffers(egl, surface)) return fail();
    }
}
