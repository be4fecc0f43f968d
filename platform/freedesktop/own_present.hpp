#pragma once
// What the Linux layers' presents of their own share (Wayland's shared-memory buffers, X11's image
// puts): frames are drawn off-screen (OffscreenTarget), the display server is handed only what
// changed, and it may fall behind by a few presents, never more.
#include <chrono>
#include <cstddef>
#include <optional>

#include "freedesktop/unique_fd.hpp"
#include "runner/settings.hpp"
#include "toolkit/damage.hpp"

namespace freedesktop {

// Presents the display server has not finished with (buffers it holds, requests it has not
// answered) are at most this many; so a slow server or link delays the picture by frames, never
// by seconds.
inline constexpr std::size_t most_presents_in_flight = 3;
// How long a present waits for the server to finish one when none is to spare; past it the
// present is put off to the next frame, and its change is kept for that one.
inline constexpr std::chrono::milliseconds present_patience{50};

// Memory a present of our own shares with the display server: an anonymous file of `bytes`,
// mapped here (the caller unmaps it), and its descriptor for handing to the server. None where
// the system gives none.
struct SharedFrameMemory {
    UniqueFd fd;
    void* memory = nullptr;
};
std::optional<SharedFrameMemory> shared_frame_memory(std::size_t bytes);

// What changed in the off-screen picture since the server was last handed a part of it.
class UnshownChange {
  public:
    // The picture now has this size; a new size leaves all of it unshown.
    void resize(runner::PixelSize size);
    // The picture changed within `rect` (cut to the picture; possibly empty).
    void add(const toolkit::PixelRect& rect);
    // What is unshown, which the caller now hands to the server.
    toolkit::PixelRect take();

    const toolkit::PixelRect& rect() const { return rect_; }
    runner::PixelSize size() const { return size_; }
    toolkit::PixelRect whole() const;

  private:
    runner::PixelSize size_;
    toolkit::PixelRect rect_;
};

}  // namespace freedesktop
