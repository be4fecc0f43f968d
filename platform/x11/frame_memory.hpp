#pragma once
// The copy of the picture that the X server was last sent, in memory of the program's own: shared
// with the server through MIT-SHM where it lets this client attach it (the server then reads the
// pixels there, and only a short request travels), otherwise the memory parts are sent from in
// PutImage requests.
#include <xcb/shm.h>
#include <xcb/xcb.h>

#include <cstddef>
#include <memory>

#include "freedesktop/offscreen_target.hpp"
#include "runner/settings.hpp"

namespace x11 {

// Whether the server offers this client shared memory passed as a descriptor (MIT-SHM 1.2) over
// a local socket. An untrusted client (`ssh -X` without ForwardX11Trusted) is not shown the
// extension; over TCP there is no descriptor to pass, and a segment named by number could be
// another machine's. Asks the server once; xcb keeps the answer to the extension query.
bool offers_shared_memory(xcb_connection_t* connection);

class FrameMemory {
  public:
    // Memory for `size` pixels (XRGB8888, rows packed); null when it cannot be had. With `share`
    // it is attached to the server, read-only, and the server's answer awaited (one round trip):
    // a server that refuses leaves the memory unshared.
    static std::unique_ptr<FrameMemory> create(xcb_connection_t* connection, runner::PixelSize size,
                                               bool share);
    ~FrameMemory();  // detaches the segment, unmaps the memory
    FrameMemory(const FrameMemory&) = delete;
    FrameMemory& operator=(const FrameMemory&) = delete;

    freedesktop::PixelMemory pixels() const;
    runner::PixelSize size() const { return size_; }
    // The segment the server reads the memory through; 0 when unshared.
    xcb_shm_seg_t segment() const { return segment_; }

  private:
    FrameMemory(xcb_connection_t* connection, void* memory, std::size_t bytes,
                runner::PixelSize size);

    xcb_connection_t* connection_;
    void* memory_;
    std::size_t bytes_;
    runner::PixelSize size_;
    xcb_shm_seg_t segment_ = 0;
};

}  // namespace x11
