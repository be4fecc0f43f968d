/*
 * Builds runner errors as plain values and reports nothing itself. The named constructors fix the
 * kind, except context_failed, which like joined takes it from the caller; through and
 * with_driver_hint keep the kind they are given and rewrite only the details. Those details later
 * stand between the parentheses of the error line, so the texts here carry neither an "Error:"
 * prefix nor a newline. Wrappers put their text in front, so the one applied last is read first.
 */
#include "runner/error_catalogue.hpp"

#include <string>
#include <utility>

#include "runner/window_attributes.hpp"

namespace runner::errors {

namespace {

// Nothing inside the text is escaped, and an empty name still shows, as a bare pair of quotes.
std::string quoted(std::string_view text) {
    std::string out = "\"";
    out += text;
    out += '"';
    return out;
}

// `what`, then ": " and `why` where there is one.
std::string because(std::string what, std::string_view why) {
    // Without this test an empty reason would leave the details ending in a dangling ": ".
    if (!why.empty()) {
        what += ": ";
        what += why;
    }
    return what;
}

}  // namespace

Error not_on_main_thread() {
    return {ErrorKind::event_loop, "the event loop must be created on the main thread"};
}
Error ran_before() {
    return {ErrorKind::event_loop, "the event loop can run only once per process"};
}
Error already_running() {
    return {ErrorKind::event_loop, "the event loop is already running"};
}
Error loop_setup_failed(std::string why) {
    return {ErrorKind::event_loop, std::move(why)};
}
Error no_window_system(std::string why) {
    return {ErrorKind::event_loop, std::move(why)};
}
// For the name ":7" the details read: XOpenDisplay: cannot open display ":7".
Error no_x_display(std::string_view name) {
    return {ErrorKind::event_loop, "XOpenDisplay: cannot open display " + quoted(name)};
}
Error x_setup_failed() {
    return {ErrorKind::event_loop, "the X connection cannot be set up"};
}
Error x_connection_lost() {
    return {ErrorKind::event_loop, "the connection to the X server was lost"};
}
Error no_compositor(std::string_view name, std::string_view why) {
    return {ErrorKind::event_loop,
            because("wl_display_connect: no compositor at " + quoted(name), why)};
}
Error no_compositor_on_socket(std::string_view socket, std::string_view why) {
    return {ErrorKind::event_loop,
            because("wl_display_connect: no compositor on WAYLAND_SOCKET " + quoted(socket), why)};
}
Error wake_pipe_failed() {
    return {ErrorKind::event_loop, "the wake-up pipe cannot be made"};
}
Error compositor_closed(std::string_view why) {
    return {ErrorKind::event_loop, because("the compositor closed the connection", why)};
}
Error compositor_silent(std::chrono::milliseconds patience) {
    // Whole seconds are shown as seconds and anything else stays in milliseconds, so no precision
    // is lost: 5000 gives "5 s", 1500 gives "1500 ms".
    const long long ms = patience.count();
    return {ErrorKind::event_loop,
            "the compositor did not answer within " +
                (ms % 1000 == 0 ? std::to_string(ms / 1000) + " s" : std::to_string(ms) + " ms")};
}
Error compositor_lacks(std::string_view global) {
    return {ErrorKind::event_loop, "the compositor offers no " + std::string(global)};
}
Error compositor_lost(std::string_view why) {
    return {ErrorKind::event_loop, because("the connection to the compositor was lost", why)};
}
Error no_wayland_support() {
    return {ErrorKind::event_loop, "this build has no Wayland support"};
}

// Window failures share the kind of configuration failures, so the user reads "no OpenGL
// configuration (XCreateWindow failed)".
Error window_failed(std::string call_text) {
    return {ErrorKind::no_gl_configuration, std::move(call_text)};
}
Error creating_window(std::string why) {
    return {ErrorKind::no_gl_configuration, "creating the window: " + std::move(why)};
}
Error no_configuration(std::string why) {
    return {ErrorKind::no_gl_configuration, std::move(why)};
}
Error no_matching_configuration(std::string_view call, const GlRequest& request) {
    return {ErrorKind::no_gl_configuration,
            std::string(call) + ": no configuration matches (" + describe_request(request) + ")"};
}
Error pixel_format_refused(const GlRequest& request, std::string_view why) {
    return {ErrorKind::no_gl_configuration,
            "pixel format asked for: " + describe_request(request) + "; " + std::string(why)};
}
Error no_driver(std::string why) {
    return {ErrorKind::no_gl_driver, std::move(why)};
}
Error no_direct_rendering() {
    return {ErrorKind::no_gl_driver, "no direct rendering (only an indirect context)"};
}
// For the same text, this, surface_failed, not_made_current and present_failed return equal
// errors. The function name marks the step only at the call site, so the text itself has to say
// what failed.
Error context_refused(std::string call_text) {
    return {ErrorKind::opengl, std::move(call_text)};
}
// The kind chosen here also decides whether with_driver_hint will later add its advice, which it
// does only for no_gl_driver.
Error context_failed(ErrorKind kind, std::string_view first, std::string_view es_retry) {
    return {kind, std::string(first) + "; OpenGL ES retry: " + std::string(es_retry)};
}
Error surface_failed(std::string call_text) {
    return {ErrorKind::opengl, std::move(call_text)};
}
Error not_made_current(std::string call_text) {
    return {ErrorKind::opengl, std::move(call_text)};
}
Error present_failed(std::string call_text) {
    return {ErrorKind::opengl, std::move(call_text)};
}

Error application_failed(std::string why) {
    return {ErrorKind::application_creation, std::move(why)};
}
Error painter_failed(std::string why) {
    return {ErrorKind::painter, std::move(why)};
}
Error no_current_context(std::string_view why) {
    return {ErrorKind::painter, "no current OpenGL context: " + std::string(why)};
}

// Takes the error by value, so the caller's own copy keeps its details. Calls nest: a second one
// puts its prefix before the first.
Error through(std::string_view api, Error error) {
    error.details = std::string(api) + ": " + error.details;
    return error;
}
// The kinds of both inputs are dropped and only their details survive; a missing driver stays
// recognisable only if `kind` says so.
Error joined(ErrorKind kind, const Error& first, const Error& second) {
    return {kind, first.details + "; " + second.details};
}
// Apply this once and after through or joined: a second call would repeat the advice, and a later
// wrapper would push its own prefix in front of it.
Error with_driver_hint(Error error) {
    if (error.kind == ErrorKind::no_gl_driver)
        error.details = "install libgl1-mesa-dri or your GPU's driver; " + error.details;
    return error;
}

}  // namespace runner::errors
