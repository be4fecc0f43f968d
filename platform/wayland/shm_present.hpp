#pragma once
// Presenting only what changed where EGL cannot say so: on Mesa's software path EGL puts each
// frame into a wl_shm buffer of its own and tells the compositor that all of it changed, so the
// compositor recomposes the whole window every frame. Here frames are drawn off-screen instead
// (freedesktop::OffscreenTarget), only the changed pixels are copied into a released buffer of the
// program's own (BufferSlots: at most freedesktop::most_presents_in_flight), and the surface is
// told that only they changed.
#include <array>
#include <chrono>
#include <cstddef>
#include <memory>

#include "freedesktop/offscreen_target.hpp"
#include "freedesktop/own_present.hpp"
#include "runner/gl_context.hpp"
#include "runner/settings.hpp"
#include "toolkit/damage.hpp"
#include "wayland/buffer_slots.hpp"
#include "wayland/proxy.hpp"

struct wl_display;
struct wl_event_queue;
struct wl_shm;
struct wl_surface;
struct wl_buffer;

namespace wayland {

class ShmPresent {
  public:
    // How long a present waits for the compositor to release a buffer when it holds all of them.
    static constexpr std::chrono::milliseconds release_patience = freedesktop::present_patience;

    // Null where the context cannot draw off-screen. Needs the context current.
    static std::unique_ptr<ShmPresent> create(wl_display* display, wl_shm* shm, wl_surface* surface,
                                              const runner::GlContext& gl);
    ~ShmPresent();  // with the context current
    ShmPresent(const ShmPresent&) = delete;
    ShmPresent& operator=(const ShmPresent&) = delete;

    // Frames are drawn into the off-screen picture, at `size`. False when it cannot be made.
    bool bind(runner::PixelSize size);
    // Drawing goes to the surface's own buffers again (after a failed present).
    void unbind() { target_->unbind(); }
    // 1 while the picture holds the last frame, else 0.
    int buffer_age() const { return target_->age(); }

    enum class Outcome {
        presented,
        // Not presented: the compositor held every buffer past the patience, or the window's
        // size changed after the frame was drawn. The change is kept for the next present.
        later,
        // No buffer could be made (shared memory refused): the surface's own present takes over.
        failed,
    };
    // Attaches a buffer holding the frame, names `changed` (top-left origin, the part that differs
    // from the frame drawn before) and what earlier frames changed unseen, and commits the
    // surface. `surface` is the window's size now.
    Outcome present(const toolkit::PixelRect& changed, runner::PixelSize surface);

    // wl_buffer.release, on the buffers' own queue.
    static void on_release(void* data, wl_buffer* buffer);

  private:
    struct Buffer {
        ShmPresent* owner = nullptr;
        std::size_t slot = 0;
        Proxy<wl_buffer> buffer;
        void* memory = nullptr;
        std::size_t bytes = 0;
        freedesktop::PixelMemory pixels;
    };
    ShmPresent(wl_display* display, wl_shm* shm, wl_surface* surface,
               std::unique_ptr<freedesktop::OffscreenTarget> target);
    bool make_buffer(std::size_t slot);
    void drop_buffer(std::size_t slot);
    // Dispatches the releases already read; with `patience`, waits that long for one.
    void take_releases(std::chrono::milliseconds patience);

    wl_display* display_;
    wl_shm* shm_;
    wl_surface* surface_;
    // The buffers' own, so waiting dispatches nothing else; it goes after them (declared first).
    Proxy<wl_event_queue> queue_;
    std::unique_ptr<freedesktop::OffscreenTarget> target_;
    BufferSlots slots_;
    std::array<Buffer, BufferSlots::most> buffers_{};
};

}  // namespace wayland
