#pragma once
// Keeps libraries' own messages off standard error while a window layer sets them up: OpenGL's
// drivers (Mesa's loaders write a line for every driver they fail to open, "libEGL warning:
// MESA-LOADER: …", "libGL error: failed to load driver: …", and GLX's last one cannot be turned
// off by Mesa's variables) and libdecor's plugins (its GTK plugin starts GTK, which complains on
// a compositor without a seat, "Gdk-CRITICAL …"). The program's standard error carries its own
// error line and nothing else. So for the set-up alone standard error points at /dev/null, and is
// restored when the guard goes, before any error line is written. Whoever asked for the messages
// (for the drivers: LIBGL_DEBUG or EGL_LOG_LEVEL set, as when debugging a driver) gets them. One
// thread: the program sets these libraries up on its only one, and nothing else writes to
// standard error meanwhile.
#include "freedesktop/unique_fd.hpp"

namespace freedesktop {

class LibraryMessagesMuted {
  public:
    // Mutes, unless `asked_for` (the user asked for the library's messages).
    explicit LibraryMessagesMuted(bool asked_for = false);
    ~LibraryMessagesMuted();
    LibraryMessagesMuted(const LibraryMessagesMuted&) = delete;
    LibraryMessagesMuted& operator=(const LibraryMessagesMuted&) = delete;

  private:
    UniqueFd saved_;  // standard error as it was, while muted
};

// Whether the user asked for OpenGL drivers' messages: LIBGL_DEBUG or EGL_LOG_LEVEL set.
bool driver_messages_asked_for();

}  // namespace freedesktop
