/*
 * Pins the exact text of the runner's error messages. The first test builds an error through each
 * catalogue function it lists, passes it to error_line and compares the whole result; the second
 * checks that the driver hint is put in front of the details for one error kind and leaves another
 * untouched. Both halves of a line are covered: the words before the outer parentheses follow from
 * the error's kind, those inside are its details.
 */
#include "runner/error_catalogue.hpp"

#include <gtest/gtest.h>

#include <string>

namespace runner {
namespace {

// The lines users read (and scripts match): a change here is a change they see.
TEST(ErrorCatalogue, EachEntryRendersItsLine) {
    // Only the depth is set, so the two rows that render this request show GlRequest's defaults
    // for the rest, such as RGBA 8/8/8/8 and stencil 0.
    GlRequest request;
    request.depth_bits = 24;
    struct Case {
        Error error;
        // Leaves out the leading "Error: " and the closing newline, which the loop adds to every
        // row.
        const char* line;
    };
    // Rows that share a function show how its argument shapes the text. Ten seconds reads "10 s"
    // while 250 milliseconds reads "250 ms"; an empty display name still prints its quotes; a
    // reason given to no_compositor or compositor_lost follows a colon, and without a reason that
    // colon goes too. In the last two rows, through puts "GLX: " before the details and keeps the
    // kind of the error it wraps, while joined takes its kind from the first argument: a
    // configuration error and an OpenGL error become one missing-driver error with details "EGL:
    // a; GLX: b".
    const Case cases[] = {
        {errors::not_on_main_thread(),
         "event loop error (the event loop must be created on the main thread)"},
        {errors::ran_before(), "event loop error (the event loop can run only once per process)"},
        {errors::already_running(), "event loop error (the event loop is already running)"},
        {errors::loop_setup_failed("x failed: y"), "event loop error (x failed: y)"},
        {errors::no_window_system("VELOMIRE_WINDOW_SYSTEM is \"gtk\""),
         "event loop error (VELOMIRE_WINDOW_SYSTEM is \"gtk\")"},
        {errors::no_x_display(":9"), "event loop error (XOpenDisplay: cannot open display \":9\")"},
        {errors::no_x_display(""), "event loop error (XOpenDisplay: cannot open display \"\")"},
        {errors::x_setup_failed(), "event loop error (the X connection cannot be set up)"},
        {errors::x_connection_lost(), "event loop error (the connection to the X server was lost)"},
        {errors::no_compositor("nowhere-7"),
         "event loop error (wl_display_connect: no compositor at \"nowhere-7\")"},
        {errors::no_compositor("wayland-0", "XDG_RUNTIME_DIR is not set"),
         "event loop error (wl_display_connect: no compositor at \"wayland-0\": XDG_RUNTIME_DIR "
         "is not set)"},
        {errors::no_compositor_on_socket("99"),
         "event loop error (wl_display_connect: no compositor on WAYLAND_SOCKET \"99\")"},
        {errors::wake_pipe_failed(), "event loop error (the wake-up pipe cannot be made)"},
        {errors::compositor_closed(), "event loop error (the compositor closed the connection)"},
        {errors::compositor_silent(std::chrono::seconds(10)),
         "event loop error (the compositor did not answer within 10 s)"},
        {errors::compositor_silent(std::chrono::milliseconds(250)),
         "event loop error (the compositor did not answer within 250 ms)"},
        {errors::compositor_lacks("xdg_wm_base"),
         "event loop error (the compositor offers no xdg_wm_base)"},
        {errors::compositor_lost(), "event loop error (the connection to the compositor was lost)"},
        {errors::compositor_lost("wl_display#1: error 1: invalid arguments"),
         "event loop error (the connection to the compositor was lost: wl_display#1: error 1: "
         "invalid arguments)"},
        {errors::no_wayland_support(), "event loop error (this build has no Wayland support)"},
        {errors::window_failed("XCreateWindow failed"),
         "no OpenGL configuration (XCreateWindow failed)"},
        {errors::creating_window("GetDC failed: e"),
         "no OpenGL configuration (creating the window: GetDC failed: e)"},
        {errors::no_configuration("the display has no GLX extension"),
         "no OpenGL configuration (the display has no GLX extension)"},
        {errors::no_matching_configuration("eglChooseConfig", request),
         "no OpenGL configuration (eglChooseConfig: no configuration matches (RGBA 8/8/8/8, "
         "depth 24, stencil 0, no multisampling, double-buffered, window, OpenGL, opaque))"},
        {errors::pixel_format_refused(request, "none"),
         "no OpenGL configuration (pixel format asked for: RGBA 8/8/8/8, depth 24, stencil 0, no "
         "multisampling, double-buffered, window, OpenGL, opaque; none)"},
        {errors::no_driver("eglInitialize: EGL_NOT_INITIALIZED"),
         "no OpenGL driver found (eglInitialize: EGL_NOT_INITIALIZED)"},
        {errors::no_direct_rendering(),
         "no OpenGL driver found (no direct rendering (only an indirect context))"},
        {errors::context_refused("glXCreateNewContext failed"),
         "OpenGL error (glXCreateNewContext failed)"},
        {errors::context_failed(ErrorKind::opengl, "a failed", "b failed"),
         "OpenGL error (a failed; OpenGL ES retry: b failed)"},
        {errors::context_failed(ErrorKind::no_gl_configuration, "a", "b"),
         "no OpenGL configuration (a; OpenGL ES retry: b)"},
        {errors::surface_failed("wl_egl_window_create failed"),
         "OpenGL error (wl_egl_window_create failed)"},
        {errors::not_made_current("eglMakeCurrent failed"), "OpenGL error (eglMakeCurrent failed)"},
        {errors::present_failed("SwapBuffers failed"), "OpenGL error (SwapBuffers failed)"},
        {errors::application_failed("no"), "application creation failed (no)"},
        {errors::painter_failed("OpenGL 1.4 is below 2.0"),
         "painter error (OpenGL 1.4 is below 2.0)"},
        {errors::no_current_context("lost"), "painter error (no current OpenGL context: lost)"},
        {errors::through("GLX", errors::no_direct_rendering()),
         "no OpenGL driver found (GLX: no direct rendering (only an indirect context))"},
        {errors::joined(ErrorKind::no_gl_driver, errors::no_configuration("EGL: a"),
                        errors::context_refused("GLX: b")),
         "no OpenGL driver found (EGL: a; GLX: b)"},
    };
    // EXPECT_EQ carries on after a mismatch, so one run reports every changed line, with both
    // texts printed.
    for (const Case& c : cases)
        EXPECT_EQ(error_line(c.error), "Error: " + std::string(c.line) + "\n");
}

TEST(ErrorCatalogue, DriverHintLeadsTheDetailsOfAMissingDriverOnly) {
    // The hint goes in front, joined by a semicolon, and the original details stay whole after it.
    const Error missing{ErrorKind::no_gl_driver, "EGL: eglInitialize: X"};
    EXPECT_EQ(errors::with_driver_hint(missing).details,
              "install libgl1-mesa-dri or your GPU's driver; EGL: eglInitialize: X");
    const Error other{ErrorKind::no_gl_configuration, "EGL: eglBindAPI failed"};
    // Compares the whole Error, so the kind must come back unchanged as well as the details.
    EXPECT_EQ(errors::with_driver_hint(other), other);
}

}  // namespace
}  // namespace runner
