/*
 * Carries repaint requests between threads as fixed-size records in a pipe: post writes one
 * request's raw bytes, and read_one rebuilds one, returning false once none is left, which ends
 * drain's loop.
 */
#include "freedesktop/wake_pipe.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace freedesktop {

WakePipe::WakePipe() {
    int fds[2];
    // Non-blocking ends let post give up on a full pipe and read_one on an empty one. On failure
    // both descriptors stay null, which both methods check.
    if (pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0) return;
    read_fd_.reset(fds[0]);
    write_fd_.reset(fds[1]);
}

WakePipe::~WakePipe() {
    close_for_posting();
}

void WakePipe::close_for_posting() {
    // The descriptors stay open until the members are destroyed; only later posts are turned away.
    closed_.store(true);
}

void WakePipe::post(const toolkit::RepaintRequest& request) {
    if (!write_fd_ || closed_.load()) return;
    // Writes of fewer than PIPE_BUF bytes are atomic, so requests from several threads never
    // interleave.
    unsigned char bytes[sizeof request];
    std::memcpy(bytes, &request, sizeof request);
    ssize_t written;
    do {
        written = ::write(write_fd_.get(), bytes, sizeof bytes);
    } while (written < 0 && errno == EINTR);
}

bool WakePipe::read_one(toolkit::RepaintRequest& request) {
    if (!read_fd_) return false;
    unsigned char bytes[sizeof request];
    ssize_t got;
    do {
        got = ::read(read_fd_.get(), bytes, sizeof bytes);
    } while (got < 0 && errno == EINTR);
    if (got != static_cast<ssize_t>(sizeof bytes)) return false;
    std::memcpy(&request, bytes, sizeof request);
    return true;
}

}  // namespace freedesktop
