/*
 * Asks the system for the socket's own address family; a failed query counts as not local.
 */
#include "x11/local_socket.hpp"

#include <sys/socket.h>

namespace x11 {

bool is_local_socket(int fd) {
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    return getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0 &&
           address.ss_family == AF_UNIX;
}

}  // namespace x11
