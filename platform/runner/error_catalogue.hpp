#pragma once
// Every failure the runner can end with, by name: each constructor holds its kind and its text, so
// a call site names the failure and passes only what varies (the failing call, the system's own
// error text). The lines users read are pinned by a test over this list.
#include <chrono>
#include <string>
#include <string_view>

#include "runner/error.hpp"
#include "runner/window_layer.hpp"

namespace runner::errors {

// The event loop.
Error not_on_main_thread();
Error ran_before();
Error already_running();
// The loop's own set-up failed; `why` is the system's text.
Error loop_setup_failed(std::string why);
// No window system could be chosen; `why` says which was asked for and why it cannot be.
Error no_window_system(std::string why);
Error no_x_display(std::string_view name);
Error x_setup_failed();
Error x_connection_lost();
// No compositor at the display `name` (WAYLAND_DISPLAY's, or its default), or on the descriptor
// WAYLAND_SOCKET names (`socket`); `why`, where not empty, is libwayland's word on it.
Error no_compositor(std::string_view name, std::string_view why = {});
Error no_compositor_on_socket(std::string_view socket, std::string_view why = {});
Error wake_pipe_failed();
// `why`, where not empty: the protocol error the compositor ended the connection with.
Error compositor_closed(std::string_view why = {});
// The compositor took the connection but did not answer set-up within `patience`.
Error compositor_silent(std::chrono::milliseconds patience);
Error compositor_lacks(std::string_view global);
Error compositor_lost(std::string_view why = {});
Error no_wayland_support();

// Setting up the window and OpenGL.
// `call_text` names the step that failed ("XCreateWindow failed").
Error window_failed(std::string call_text);
Error creating_window(std::string why);
Error no_configuration(std::string why);
Error no_matching_configuration(std::string_view call, const GlRequest& request);
Error pixel_format_refused(const GlRequest& request, std::string_view why);
Error no_driver(std::string why);
Error no_direct_rendering();
Error context_refused(std::string call_text);
Error context_failed(ErrorKind kind, std::string_view first, std::string_view es_retry);
Error surface_failed(std::string call_text);
Error not_made_current(std::string call_text);
Error present_failed(std::string call_text);

// The runner's own steps.
Error application_failed(std::string why);
Error painter_failed(std::string why);
Error no_current_context(std::string_view why);

// Shapes that wrap another error.
// The error as one OpenGL interface, `api` ("EGL", "GLX"), reported it.
Error through(std::string_view api, Error error);
// Two attempts that both failed, under `kind`: "first; second".
Error joined(ErrorKind kind, const Error& first, const Error& second);
// What a user without a usable OpenGL driver should install (Mesa's drivers, which render in
// software where there is no GPU, or the GPU maker's own) leads the details of a missing-driver
// error; any other error is returned as it is.
Error with_driver_hint(Error error);

}  // namespace runner::errors
