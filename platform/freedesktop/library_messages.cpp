#include "freedesktop/library_messages.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace freedesktop {

bool driver_messages_asked_for() {
    return std::getenv("LIBGL_DEBUG") || std::getenv("EGL_LOG_LEVEL");
}

LibraryMessagesMuted::LibraryMessagesMuted(bool asked_for) {
    if (asked_for) return;
    // A closed standard error has nothing to keep quiet; this also keeps /dev/null from taking
    // its number for good.
    const int saved = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3);
    if (saved < 0) return;
    const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (null < 0) {
        close(saved);
        return;
    }
    std::fflush(stderr);
    if (dup2(null, STDERR_FILENO) >= 0) {
        saved_ = saved;
    } else {
        close(saved);
    }
    close(null);
}

LibraryMessagesMuted::~LibraryMessagesMuted() {
    if (saved_ < 0) return;
    std::fflush(stderr);
    while (dup2(saved_, STDERR_FILENO) < 0 && errno == EINTR) {
    }
    close(saved_);
}

}  // namespace freedesktop
