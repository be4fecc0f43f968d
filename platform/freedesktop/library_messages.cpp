#include "freedesktop/library_messages.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <utility>

namespace freedesktop {

bool driver_messages_asked_for() {
    return std::getenv("LIBGL_DEBUG") || std::getenv("EGL_LOG_LEVEL");
}

LibraryMessagesMuted::LibraryMessagesMuted(bool asked_for) {
    if (asked_for) return;
    // A closed standard error has nothing to keep quiet; this also keeps /dev/null from taking
    // its number for good.
    UniqueFd saved(fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3));
    if (!saved) return;
    const UniqueFd null(open("/dev/null", O_WRONLY | O_CLOEXEC));
    if (!null) return;
    std::fflush(stderr);
    if (dup2(null.get(), STDERR_FILENO) >= 0) saved_ = std::move(saved);
}

LibraryMessagesMuted::~LibraryMessagesMuted() {
    if (!saved_) return;
    std::fflush(stderr);
    while (dup2(saved_.get(), STDERR_FILENO) < 0 && errno == EINTR) {
    }
}

}  // namespace freedesktop
