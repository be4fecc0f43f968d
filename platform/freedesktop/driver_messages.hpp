#pragma once
// Keeps OpenGL drivers' own messages off standard error while a window layer sets up OpenGL.
// Mesa's loaders write a line for every driver they fail to open ("libEGL warning: MESA-LOADER:
// …", "libGL error: failed to load driver: …"), and GLX's last one cannot be turned off by
// Mesa's variables; the program's standard error carries its own error line and nothing else.
// So for the set-up alone standard error points at /dev/null, and is restored when the guard
// goes, before any error line is written. Whoever asked for the drivers' messages (LIBGL_DEBUG
// or EGL_LOG_LEVEL set, as when debugging a driver) gets them. One thread: the program sets up
// OpenGL on its only one, and nothing else writes to standard error meanwhile.
#include "freedesktop/unique_fd.hpp"

namespace freedesktop {

class DriverMessagesMuted {
  public:
    DriverMessagesMuted();
    ~DriverMessagesMuted();
    DriverMessagesMuted(const DriverMessagesMuted&) = delete;
    DriverMessagesMuted& operator=(const DriverMessagesMuted&) = delete;

  private:
    UniqueFd saved_;  // standard error as it was, while muted
};

}  // namespace freedesktop
