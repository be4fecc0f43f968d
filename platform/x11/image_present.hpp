#pragma once
// Presenting only what changed where EGL sends whole frames: on a server without direct rendering
// (Xvfb, VNC, `ssh -X`) Mesa's EGL puts every frame whole into the window through the connection
// (about 2 MiB at 800 x 600), and never waits for the server, so a slow link queues seconds of
// frames. Here frames are drawn off-screen instead (freedesktop::OffscreenTarget); a present
// copies the changed part into the copy of what the server shows (FrameMemory), which also finds
// the pixels that really differ (after a zoom or a theme change only the spinner does), and sends
// only their bounds: with MIT-SHM where the server shares memory with this client, else in
// PutImage requests. A marker after each present (ServerMarkers) bounds the presents in flight.
#include <X11/Xlib.h>
#include <xcb/xcb.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "freedesktop/offscreen_target.hpp"
#include "freedesktop/own_present.hpp"
#include "runner/gl_context.hpp"
#include "runner/settings.hpp"
#include "toolkit/damage.hpp"
#include "x11/frame_memory.hpp"
#include "x11/server_markers.hpp"

namespace x11 {

class ImagePresent {
  public:
    // Null where it cannot serve: a context without framebuffer objects, or a server that lays
    // out the visual's pixels otherwise (takes_xrgb8888). Needs the context current.
    static std::unique_ptr<ImagePresent> create(Display* display, ::Window window, Visual* visual,
                                                int depth, const runner::GlContext& gl);
    ~ImagePresent();  // with the context current
    ImagePresent(const ImagePresent&) = delete;
    ImagePresent& operator=(const ImagePresent&) = delete;

    // Frames are drawn into the off-screen picture, at `size`. False when it cannot be made.
    bool bind(runner::PixelSize size);
    // Drawing goes to the EGL surface again (after a failed present).
    void unbind() { target_->unbind(); }
    // 1 while the picture holds the last frame, else 0.
    int buffer_age() const { return target_->age(); }
    // The server dropped the window's pixels within `rect` (an Expose): the next present sends
    // them, whatever the copy says the server holds.
    void lost(const toolkit::PixelRect& rect);
    // The window was mapped: from now on presents send, the first one everything, as what a newly
    // mapped window shows is unknown. Before (and after unmapped()) the server would drop what it
    // is sent, so nothing is: a window presents its first frame before the window manager has
    // mapped it, and over a slow link that whole picture would cost as much as the one sent once
    // it is mapped.
    void mapped();
    void unmapped() { mapped_ = false; }

    enum class Outcome {
        presented,
        // Not presented: the server had not handled enough of the earlier presents within the
        // patience, or the window's size changed after the frame was drawn. The change is kept
        // for the next present.
        later,
        // No memory for the copy: EGL's own present takes over.
        failed,
    };
    // Sends the server the pixels of `changed` (top-left origin, what differs from the frame
    // drawn before; with what earlier presents did not send) that differ from what it shows;
    // while unmapped, only keeps the change. `surface` is the window's size now.
    Outcome present(const toolkit::PixelRect& changed, runner::PixelSize surface);

    // Whether the server reads the pixels from shared memory.
    bool shares_memory() const { return memory_ && memory_->segment() != 0; }

  private:
    ImagePresent(Display* display, xcb_connection_t* connection, ::Window window, int depth,
                 std::unique_ptr<freedesktop::OffscreenTarget> target);
    void put(const toolkit::PixelRect& rect);

    Display* display_;
    xcb_connection_t* connection_;
    xcb_window_t window_;
    xcb_gcontext_t gc_ = 0;
    std::uint8_t depth_;
    std::unique_ptr<freedesktop::OffscreenTarget> target_;
    freedesktop::UnshownChange unshown_;
    toolkit::PixelRect unknown_;  // what the server's window may not hold, sent in any case
    bool mapped_ = false;
    std::unique_ptr<FrameMemory> memory_;
    bool share_;  // shared memory is still to be tried: offered and not refused
    ServerMarkers markers_;
    std::size_t max_request_bytes_;
    std::vector<std::uint8_t> band_;  // the rows of one PutImage request
};

}  // namespace x11
