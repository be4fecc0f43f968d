// Preloaded into the program (LD_PRELOAD): memfd_create fails with ENOMEM from the
// NO_SHM_FROM-th call on (1, the default: every call), as where shared memory runs out.
// NO_SHM_NAME, where set, limits the counting and refusing to the memfds of that name, so the
// graphics driver's own buffers are still made. Each refusal appends a line to the file NO_SHM_LOG
// names, so that a test can tell the refusals happened.
#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace {

std::atomic<long> calls{0};

void log_refusal(const char* name) {
    const char* path = std::getenv("NO_SHM_LOG");
    if (!path) return;
    const int fd = open(path, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) return;
    // One write per line, so lines from several threads stay whole.
    char line[256];
    const std::size_t n = std::strlen(name) < sizeof line - 1 ? std::strlen(name) : sizeof line - 2;
    std::memcpy(line, name, n);
    line[n] = '\n';
    [[maybe_unused]] const ssize_t written = write(fd, line, n + 1);
    close(fd);
}

}  // namespace

// The C library's own memfd_create is not looked up (no dlsym, which the sanitizers' runtimes
// stand in front of): the calls let through go to the kernel directly.
extern "C" int memfd_create(const char* name, unsigned int flags) {
    const char* only = std::getenv("NO_SHM_NAME");
    if (!only || std::strcmp(only, name) == 0) {
        const char* from = std::getenv("NO_SHM_FROM");
        const long first = from ? std::atol(from) : 1;
        if (++calls >= first) {
            log_refusal(name);
            errno = ENOMEM;
            return -1;
        }
    }
    return static_cast<int>(syscall(SYS_memfd_create, name, flags));
}
