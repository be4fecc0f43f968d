/*
 * Turns a runner error into its single line of text and sends that line to standard error;
 * write_error_line formats through error_line, which takes the fixed name from kind_name.
 */
#include "runner/error.hpp"

#include <cstdio>

namespace runner {

std::string_view kind_name(ErrorKind kind) {
    switch (kind) {
        case ErrorKind::application_creation:
            return "application creation failed";
        case ErrorKind::event_loop:
            return "event loop error";
        case ErrorKind::no_gl_configuration:
            return "no OpenGL configuration";
        case ErrorKind::no_gl_driver:
            return "no OpenGL driver found";
        case ErrorKind::opengl:
            return "OpenGL error";
        case ErrorKind::painter:
            return "painter error";
    }
    // Reached only by a value outside the enumerators, which a cast can produce. With no default
    // in the switch, compilers can warn when a new kind lacks a case.
    return "unknown error";
}

std::string error_line(const Error& error) {
    std::string line = "Error: ";
    line += kind_name(error.kind);
    line += " (";
    line += error.details;
    line += ")\n";
    return line;
}

void write_error_line(const Error& error) {
    const std::string line = error_line(error);
    // A closed or unwritable stream only makes fwrite/fflush report failure; nothing to do then.
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fflush(stderr);
}

}  // namespace runner
