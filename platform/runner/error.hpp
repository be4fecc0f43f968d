#pragma once
// The runner's failure value and the one line it becomes on standard error.
#include <string>
#include <string_view>

namespace runner {

// Where in the runner's life a failure happened; each kind has one fixed name in the error line.
enum class ErrorKind : unsigned char {
    application_creation,  // the application factory reported an error
    event_loop,            // the event loop could not be created, or failed while running
    no_gl_configuration,   // window, OpenGL interface or pixel format could not be set up
    no_gl_driver,          // no OpenGL driver could be loaded for the display; the details
                           // start with what to install
    opengl,                // context, surface, make-current at set-up, or presenting failed
    painter,               // the painter could not be set up, or no context was current to draw
};

struct Error {
    ErrorKind kind = ErrorKind::event_loop;
    std::string details;  // the failing step and the system's own error text

    friend bool operator==(const Error&, const Error&) = default;
};

std::string_view kind_name(ErrorKind kind);

// "Error: <kind name> (<details>)\n": the only rendering of a runner error.
std::string error_line(const Error& error);

// Writes error_line(error) to standard error. If standard error cannot be written the write is
// abandoned without a word: the exit status carries the failure either way.
void write_error_line(const Error& error);

}  // namespace runner
