#include "x11/x_errors.hpp"

namespace x11 {

namespace {

// Everything X runs on the main thread, so plain statics suffice.
int last_error_code = 0;

int record_error(Display*, XErrorEvent* event) {
    last_error_code = event->error_code;
    return 0;
}

}  // namespace

void install_error_handler() {
    XSetErrorHandler(&record_error);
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
