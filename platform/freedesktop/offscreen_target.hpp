#pragma once
// A picture drawn off-screen, in a framebuffer object of the window's size that keeps it between
// frames, and the copy of a part of it into memory the display server reads (XRGB8888, rows top
// down): a Wayland compositor's shared buffer, or what an X server is sent. For the layers'
// presents of their own. Needs the window's context current for every call.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "runner/gl_context.hpp"
#include "runner/settings.hpp"
#include "toolkit/damage.hpp"

namespace freedesktop {

// XRGB8888 pixels in memory: each one 32 bits, blue in the low byte (the bytes blue, green, red,
// 0xFF in that order, whatever the processor's byte order).
struct PixelMemory {
    std::uint8_t* data = nullptr;
    std::size_t stride = 0;  // bytes per row
    runner::PixelSize size;
};

class OffscreenTarget {
  public:
    // Null where the context has no framebuffer objects (before OpenGL 3.0 or ES 2.0).
    static std::unique_ptr<OffscreenTarget> create(const runner::GlContext& gl);
    ~OffscreenTarget();  // deletes the framebuffer object: the context must be current
    OffscreenTarget(const OffscreenTarget&) = delete;
    OffscreenTarget& operator=(const OffscreenTarget&) = delete;

    // Binds the picture for drawing at `size`; a new size loses it. False when the driver cannot
    // make a framebuffer of that size.
    bool bind(runner::PixelSize size);
    // The default framebuffer again, for a present of the surface's own.
    void unbind();
    // 1 once a frame drawn at this size is kept (the next frame draws over it), else 0.
    int age() const { return drawn_ ? 1 : 0; }
    // A frame was drawn into the picture.
    void drawn() { drawn_ = true; }
    runner::PixelSize size() const { return size_; }
    // Copies `rect` (top-left origin, cut to both) of the picture to the same place in `to`, and
    // returns the bounds of the pixels whose value there changed (empty when none did).
    toolkit::PixelRect copy(const toolkit::PixelRect& rect, const PixelMemory& to);

  private:
    struct Functions;
    explicit OffscreenTarget(std::unique_ptr<Functions> f);

    std::unique_ptr<Functions> f_;
    unsigned framebuffer_ = 0;
    unsigned color_ = 0;
    runner::PixelSize size_;
    bool drawn_ = false;
    std::vector<std::uint8_t> rows_;  // a band read back, before its rows are compared and copied
};

}  // namespace freedesktop
