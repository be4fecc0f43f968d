/*
 * Allocates one block of pixel memory per frame size and, when asked, attaches it to the X server
 * as a read-only MIT-SHM segment. Failure to attach still yields a usable object whose segment
 * stays 0, so callers tell the two cases apart by that value. The destructor relies on the same
 * value to decide whether to detach.
 */
#include "x11/frame_memory.hpp"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>

#include "freedesktop/own_present.hpp"
#include "x11/local_socket.hpp"

namespace x11 {

bool offers_shared_memory(xcb_connection_t* connection) {
    // xcb owns this reply and it must not be freed, unlike the version reply below.
    const xcb_query_extension_reply_t* extension = xcb_get_extension_data(connection, &xcb_shm_id);
    if (!extension || !extension->present) return false;
    xcb_shm_query_version_reply_t* version =
        xcb_shm_query_version_reply(connection, xcb_shm_query_version(connection), nullptr);
    if (!version) return false;
    // Version 2.0 passes on its major number alone, though its minor is below 2; 1.1 fails.
    const bool passes_descriptors =
        version->major_version > 1 || (version->major_version == 1 && version->minor_version >= 2);
    std::free(version);
    return passes_descriptors && is_local_socket(xcb_get_file_descriptor(connection));
}

FrameMemory::FrameMemory(xcb_connection_t* connection, void* memory, std::size_t bytes,
                         runner::PixelSize size)
    : connection_(connection), memory_(memory), bytes_(bytes), size_(size) {}

std::unique_ptr<FrameMemory> FrameMemory::create(xcb_connection_t* connection,
                                                 runner::PixelSize size, bool share) {
    // Widening first keeps the product out of int arithmetic; 1920 x 1080 gives 8,294,400 bytes.
    const std::size_t bytes = std::size_t(size.width) * size.height * 4;
    if (bytes == 0) return nullptr;
    std::optional<freedesktop::SharedFrameMemory> shared = freedesktop::shared_frame_memory(bytes);
    if (!shared) return nullptr;
    auto made =
        std::unique_ptr<FrameMemory>(new FrameMemory(connection, shared->memory, bytes, size));
    const std::uint32_t segment = share ? xcb_generate_id(connection) : 0;
    // xcb_generate_id returns -1 once the connection has failed.
    if (!share || segment == std::uint32_t(-1)) return made;
    // xcb sends the descriptor with the request and closes it; the mapping stays ours.
    xcb_generic_error_t* refused = xcb_request_check(
        connection,
        xcb_shm_attach_fd_checked(connection, segment, shared->fd.release(), /*read_only=*/1));
    if (refused) {
        std::free(refused);
        return made;
    }
    // Set only after the server accepted, so the destructor never detaches an unknown segment.
    made->segment_ = segment;
    return made;
}

FrameMemory::~FrameMemory() {
    // The server keeps a mapping of its own until it handles the detach; ours can go at once.
    if (segment_) xcb_shm_detach(connection_, segment_);
    munmap(memory_, bytes_);
}

freedesktop::PixelMemory FrameMemory::pixels() const {
    return {static_cast<std::uint8_t*>(memory_), std::size_t(size_.width) * 4, size_};
}

}  // namespace x11
