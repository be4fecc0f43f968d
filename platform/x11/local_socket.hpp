#pragma once
// Whether a connection to the X server is a local (Unix) socket: only there can descriptors pass
// (MIT-SHM 1.2, DRI3) and the server share memory with this client.
namespace x11 {

bool is_local_socket(int fd);

}  // namespace x11
