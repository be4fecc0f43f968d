// The window and its OpenGL interface, made together: X11 fixes a window's visual when it is
// created, so each interface is tried from its configuration to a window with that visual and a
// context on it, and the first that gets through all of it becomes the window.
#include "x11/x11_window_gl.hpp"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <unistd.h>

#include <optional>
#include <string>
#include <utility>

#include "runner/error_catalogue.hpp"
#include "x11/local_socket.hpp"

namespace x11 {

namespace {

common::Result<GlWindow, runner::Error> attempt(Display* display, const Atoms& atoms,
                                                const runner::WindowAttributes& attributes,
                                                const Placement& placement, GlConfigResult chosen) {
    if (!chosen) return common::Unexpected{std::move(chosen.error())};
    GlWindow a;
    a.gl = std::move(*chosen);
    const ::Window root = DefaultRootWindow(display);
    a.colormap =
        XColormapResource(XCreateColormap(display, root, a.gl->visual(), AllocNone), {display});
    XSetWindowAttributes wa{};
    wa.colormap = a.colormap.get();
    // No background: the server paints nothing of its own, so the window never flashes a
    // colour before the first frame arrives.
    wa.background_pixmap = None;
    wa.border_pixel = 0;
    wa.event_mask = StructureNotifyMask | ExposureMask | KeyPressMask | KeyReleaseMask |
                    FocusChangeMask | PropertyChangeMask | PointerMotionMask | EnterWindowMask |
                    LeaveWindowMask;
    const runner::PixelPosition at = placement.position.value_or(runner::PixelPosition{});
    a.window = XWindowResource(
        XCreateWindow(display, root, at.x, at.y, placement.size.width, placement.size.height, 0,
                      a.gl->depth(), InputOutput, a.gl->visual(),
                      CWColormap | CWBackPixmap | CWBorderPixel | CWEventMask, &wa),
        {display});
    if (!a.window) {
        return common::Unexpected{runner::errors::window_failed("XCreateWindow failed")};
    }

    // Title, class, close protocol, process id, and the hints the attributes ask for; without a
    // position hint the window manager places the window where it puts new ones.
    const std::string& title = attributes.title;
    XStoreName(display, a.window.get(), title.c_str());
    XChangeProperty(display, a.window.get(), atoms.net_wm_name, atoms.utf8_string, 8,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(title.data()),
                    static_cast<int>(title.size()));
    // Instance and class are both the application id: the desktop entry's StartupWMClass names
    // it, so a dock groups the window with its launcher and takes the launcher's icon.
    std::string res_name = attributes.app_id, res_class = attributes.app_id;
    XClassHint class_hint{};
    class_hint.res_name = res_name.data();
    class_hint.res_class = res_class.data();
    XSetClassHint(display, a.window.get(), &class_hint);
    write_window_hints(display, a.window.get(), atoms, attributes, placement);
    Atom protocols[] = {atoms.wm_delete_window};
    XSetWMProtocols(display, a.window.get(), protocols, 1);
    const long pid = static_cast<long>(getpid());
    XChangeProperty(display, a.window.get(), atoms.net_wm_pid, XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&pid), 1);

    if (auto attached = a.gl->attach(a.window.get(), placement.size); !attached)
        return common::Unexpected{std::move(attached.error())};
    return a;
}

// GLX, where it can copy a changed rectangle into the window; nothing otherwise.
std::optional<GlWindow> attempt_partial_glx(Display* display, const Atoms& atoms,
                                            const runner::WindowAttributes& attributes,
                                            const Placement& placement) {
    GlConfigResult glx = choose_glx_config(display, attributes.gl);
    if (!glx || !(*glx)->presents_part()) return std::nullopt;
    auto made = attempt(display, atoms, attributes, placement, std::move(glx));
    if (!made) return std::nullopt;
    return std::move(*made);
}

// EGL without a driver for the display means a driver is what is missing, whatever GLX said
// (without one it has only an indirect context, or none); otherwise the kind of the attempt that
// got further. The details of both.
runner::Error both_failed(const runner::Error& egl_error, const runner::Error& glx_error) {
    runner::ErrorKind kind = glx_error.kind;
    if (egl_error.kind == runner::ErrorKind::no_gl_driver ||
        egl_error.kind == runner::ErrorKind::opengl)
        kind = egl_error.kind;
    return runner::errors::with_driver_hint(runner::errors::joined(kind, egl_error, glx_error));
}

// EGL first; GLX when EGL cannot be set up at any step.
// Workaround(Mesa): where EGL can present only whole frames and GLX can copy a changed rectangle
// into the window (the software rasteriser without DRI3, as on Xvfb), GLX is tried first: the
// same frame costs a fraction there.
}  // namespace

common::Result<GlWindow, runner::Error> make_gl_window(Display* display, const Atoms& atoms,
                                                       const runner::WindowAttributes& attributes,
                                                       const Placement& placement) {
    // Without direct rendering GLX's sub-buffer copies cost the least (see the README), so GLX is
    // asked first there, which also spares setting up EGL's driver beside it.
    const bool direct = server_renders_directly(display);
    if (!direct) {
        if (auto made = attempt_partial_glx(display, atoms, attributes, placement))
            return std::move(*made);
    }
    GlConfigResult egl = choose_egl_config(display, attributes.gl, direct);
    if (egl && !(*egl)->presents_part()) {
        if (auto made = attempt_partial_glx(display, atoms, attributes, placement))
            return std::move(*made);
    }
    auto made = attempt(display, atoms, attributes, placement, std::move(egl));
    if (made) return made;
    runner::Error egl_error = std::move(made.error());
    made =
        attempt(display, atoms, attributes, placement, choose_glx_config(display, attributes.gl));
    if (made) return made;
    return common::Unexpected{both_failed(egl_error, made.error())};
}

bool server_renders_directly(Display* display) {
    int opcode = 0, event = 0, error = 0;
    return is_local_socket(ConnectionNumber(display)) &&
           (XQueryExtension(display, "DRI3", &opcode, &event, &error) ||
            XQueryExtension(display, "DRI2", &opcode, &event, &error));
}

}  // namespace x11
