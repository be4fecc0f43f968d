#pragma once
// X protocol errors. Xlib's default handler prints the error and ends the process; ours records it
// instead, so a refused request becomes a runner error or is ignored, never an abrupt exit.
#include <X11/Xlib.h>

#include <string>

namespace x11 {

// Installs the recording handler for the whole process (Xlib keeps a single one), and makes a lost
// connection end the process with the runner's error line and status 1.
void install_error_handler();

// Catches the errors of the requests made while it lives.
class XErrorTrap {
  public:
    explicit XErrorTrap(Display* display);
    ~XErrorTrap();
    XErrorTrap(const XErrorTrap&) = delete;
    XErrorTrap& operator=(const XErrorTrap&) = delete;

    // Waits for the server's answers; " (<Xlib's error text>)" if one of them was an error.
    std::string describe();

  private:
    Display* display_;
};

}  // namespace x11
