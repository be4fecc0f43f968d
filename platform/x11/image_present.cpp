/*
 * Frames are drawn off-screen after bind(), and present() brings the window up to date. Two
 * records steer it: unshown_ says which part of the picture to compare with memory_, and unknown_
 * which part to send even if the comparison finds no difference. Both are emptied once a present
 * gets as far as copying, so one put off earlier loses nothing. put() then reads the pixels from
 * memory_, not from the off-screen picture.
 */
#include "x11/image_present.hpp"

#include <X11/Xlib-xcb.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <cstring>
#include <utility>

#include "x11/image_rules.hpp"

namespace x11 {

namespace {

// A PutImage request carries at most this many bytes of pixels, so that the memory it is
// assembled in stays small; the spinner's square fits in one.
constexpr std::size_t max_band_bytes = 256 * 1024;

ImageFormat format_of(xcb_connection_t* connection, const Visual* visual, int depth) {
    const xcb_setup_t* setup = xcb_get_setup(connection);
    ImageFormat f;
    f.lsb_first = setup->image_byte_order == XCB_IMAGE_ORDER_LSB_FIRST;
    f.true_color = visual->c_class == TrueColor;
    f.depth = depth;
    f.bits_per_pixel = 0;  // a depth the server lists no format for is refused
    for (xcb_format_iterator_t it = xcb_setup_pixmap_formats_iterator(setup); it.rem;
         xcb_format_next(&it)) {
        if (it.data->depth != depth) continue;
        f.bits_per_pixel = it.data->bits_per_pixel;
        f.scanline_pad = it.data->scanline_pad;
    }
    f.red_mask = static_cast<std::uint32_t>(visual->red_mask);
    f.green_mask = static_cast<std::uint32_t>(visual->green_mask);
    f.blue_mask = static_cast<std::uint32_t>(visual->blue_mask);
    return f;
}

}  // namespace

// xcb gives the request limit in four-byte units, so 65535 of them become 262140 bytes.
ImagePresent::ImagePresent(Display* display, xcb_connection_t* connection, ::Window window,
                           int depth, std::unique_ptr<freedesktop::OffscreenTarget> target)
    : display_(display),
      connection_(connection),
      window_(static_cast<xcb_window_t>(window)),
      depth_(static_cast<std::uint8_t>(depth)),
      target_(std::move(target)),
      share_(offers_shared_memory(connection)),
      markers_(connection),
      max_request_bytes_(std::size_t(xcb_get_maximum_request_length(connection)) * 4) {}

std::unique_ptr<ImagePresent> ImagePresent::create(Display* display, ::Window window,
                                                   Visual* visual, int depth,
                                                   const runner::GlContext& gl) {
    xcb_connection_t* connection = XGetXCBConnection(display);
    if (!connection || !visual || !takes_xrgb8888(format_of(connection, visual, depth)))
        return nullptr;
    auto target = freedesktop::OffscreenTarget::create(gl);
    if (!target) return nullptr;
    auto present = std::unique_ptr<ImagePresent>(
        new ImagePresent(display, connection, window, depth, std::move(target)));
    const std::uint32_t gc = xcb_generate_id(connection);
    // All ones means that no id could be had; gc_ is still 0 then, so the destructor frees no
    // graphics context.
    if (gc == std::uint32_t(-1)) return nullptr;
    xcb_create_gc(connection, gc, present->window_, 0, nullptr);
    present->gc_ = gc;
    return present;
}

ImagePresent::~ImagePresent() {
    // Left to the member's own destruction, the memory would go after the flush, which would then
    // miss any request its release queues.
    memory_.reset();
    if (gc_) xcb_free_gc(connection_, gc_);
    xcb_flush(connection_);
}

bool ImagePresent::bind(runner::PixelSize size) {
    if (!target_->bind(size)) return false;
    // At an unchanged size both records stay, so what a put-off present kept still goes out.
    if (!(size == unshown_.size())) {
        unshown_.resize(size);
        unknown_ = unshown_.whole();
    }
    return true;
}

void ImagePresent::lost(const toolkit::PixelRect& rect) {
    const toolkit::PixelRect r = rect.intersect(unshown_.whole());
    unknown_ = unknown_.union_with(r);
    unshown_.add(r);
}

void ImagePresent::mapped() {
    mapped_ = true;
    unknown_ = unshown_.whole();
    unshown_.add(unknown_);
}

ImagePresent::Outcome ImagePresent::present(const toolkit::PixelRect& changed,
                                            runner::PixelSize surface) {
    target_->drawn();
    // Recorded before the early returns, so that each of them leaves the change for a later
    // present.
    unshown_.add(changed);
    if (!(target_->size() == surface)) return Outcome::later;
    if (!mapped_) return Outcome::presented;
    // Shared memory is written only once the server has handled every put that reads it;
    // pixels sent in requests are the server's once sent, so a few presents may be on their way.
    const std::size_t may_remain = shares_memory() ? 0 : freedesktop::most_presents_in_flight - 1;
    // One below the most leaves a slot for this present's own marker, as send() does nothing once
    // all are taken.
    if (markers_.outstanding() > may_remain) {
        const bool room = markers_.wait_until_at_most(may_remain, freedesktop::present_patience);
        // Events read meanwhile go to Xlib's queue, where the loop looks before it sleeps.
        XEventsQueued(display_, QueuedAfterReading);
        if (!room) return Outcome::later;
    }
    if (!memory_ || !(memory_->size() == surface)) {
        // Where memory was shared, the wait above has seen the puts that read it handled, so the
        // segment can be given up.
        memory_.reset();
        memory_ = FrameMemory::create(connection_, surface, share_);
        if (!memory_) return Outcome::failed;
        if (!memory_->segment()) share_ = false;  // refused, or not offered: not asked again
        // New memory holds no frame: unshown_ has copy() fill all of it, and unknown_ has put()
        // send all of it.
        unknown_ = unshown_.whole();
        unshown_.add(unknown_);
    }
    const toolkit::PixelRect differing = target_->copy(unshown_.take(), memory_->pixels());
    // One rectangle must hold both: differing pixels at 10 to 20 and unknown ones at 0 to 5 on
    // each axis send 0 to 20.
    const toolkit::PixelRect send = differing.union_with(std::exchange(unknown_, {}));
    if (send.empty()) return Outcome::presented;
    put(send);
    markers_.send();
    xcb_flush(connection_);
    return Outcome::presented;
}

void ImagePresent::put(const toolkit::PixelRect& r) {
    const runner::PixelSize size = memory_->size();
    if (memory_->segment()) {
        // The segment holds the whole picture, so its full size goes along for the server to find
        // the rows, and the corner of r is both source and destination.
        xcb_shm_put_image(connection_, window_, gc_, static_cast<std::uint16_t>(size.width),
                          static_cast<std::uint16_t>(size.height), static_cast<std::uint16_t>(r.x0),
                          static_cast<std::uint16_t>(r.y0), static_cast<std::uint16_t>(r.x1 - r.x0),
                          static_cast<std::uint16_t>(r.y1 - r.y0), static_cast<std::int16_t>(r.x0),
                          static_cast<std::int16_t>(r.y0), depth_, XCB_IMAGE_FORMAT_Z_PIXMAP,
                          /*send_event=*/0, memory_->segment(), 0);
        return;
    }
    // Where the band is the tighter limit, it holds 65536 pixels: at 800 wide that is 81 rows, so
    // 600 rows take eight requests, the last with 33.
    const PutTile tile =
        put_tile(static_cast<std::uint32_t>(r.x1 - r.x0), max_request_bytes_, max_band_bytes);
    // Steps of zero would keep the loops below from ever ending.
    if (tile.columns == 0) return;
    const freedesktop::PixelMemory pixels = memory_->pixels();
    band_.resize(std::size_t(tile.columns) * tile.rows * 4);
    for (std::int32_t y = r.y0; y < r.y1; y += static_cast<std::int32_t>(tile.rows)) {
        const std::int32_t h = std::min(r.y1 - y, static_cast<std::int32_t>(tile.rows));
        for (std::int32_t x = r.x0; x < r.x1; x += static_cast<std::int32_t>(tile.columns)) {
            const std::int32_t w = std::min(r.x1 - x, static_cast<std::int32_t>(tile.columns));
            const std::size_t row_bytes = std::size_t(w) * 4;
            // Rows are packed without gaps, as the request has no field for a stride.
            for (std::int32_t row = 0; row < h; ++row) {
                std::memcpy(band_.data() + std::size_t(row) * row_bytes,
                            pixels.data + std::size_t(y + row) * pixels.stride + std::size_t(x) * 4,
                            row_bytes);
            }
            // xcb has copied or written out the pixels when this returns, so the next tile may
            // overwrite the band.
            xcb_put_image(connection_, XCB_IMAGE_FORMAT_Z_PIXMAP, window_, gc_,
                          static_cast<std::uint16_t>(w), static_cast<std::uint16_t>(h),
                          static_cast<std::int16_t>(x), static_cast<std::int16_t>(y), 0, depth_,
                          static_cast<std::uint32_t>(row_bytes * std::size_t(h)), band_.data());
        }
    }
}

}  // namespace x11
