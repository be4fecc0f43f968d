#include "x11/x_errors.hpp"

#include <signal.h>

#include <cstdlib>

#include "runner/error_catalogue.hpp"

namespace x11 {

namespace {

// Everything X runs on the main thread, so plain statics suffice.
int last_error_code = 0;

int record_error(Display*, XErrorEvent* event) {
    last_error_code = event->error_code;
    return 0;
}

// Xlib ends the process once this returns, and by default prints several lines first; the user
// gets the program's one error line and status 1 instead.
int connection_lost(Display*) {
    runner::write_error_line(runner::errors::x_connection_lost());
    std::_Exit(1);
}

}  // namespace

void install_error_handler() {
    XSetErrorHandler(&record_error);
    XSetIOErrorHandler(&connection_lost);
    // A write to a connection whose server has gone raises SIGPIPE, which would end the process
    // at once with no error line. Ignored, the write fails and Xlib calls connection_lost.
    signal(SIGPIPE, SIG_IGN);
}

XErrorTrap::XErrorTrap(Display* display) : display_(display) {
    XSync(display_, False);
    last_error_code = 0;
}

XErrorTrap::~XErrorTrap() {
    XSync(display_, False);
    last_error_code = 0;
}

std::string XErrorTrap::describe() {
    XSync(display_, False);
    if (last_error_code == 0) return {};
    char text[256] = {};
    XGetErrorText(display_, last_error_code, text, sizeof text);
    return std::string(" (") + text + ")";
}

}  // namespace x11
