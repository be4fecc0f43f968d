/*
 * Shows off-screen frames on a Wayland surface by copying the changed pixels into shared-memory
 * buffers. A frame goes from the target through a rectangle copy into a mapped buffer, which is
 * attached, damaged and committed. The slot bookkeeping decides which buffer is usable and what it
 * lacks, while this code owns the mappings and protocol objects, so both must hear of every buffer
 * made or dropped. Releases arrive on a private queue that is dispatched only during a present,
 * and a picture must be bound before the first one.
 */
#include "wayland/shm_present.hpp"

#include <poll.h>
#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <utility>

namespace wayland {

namespace {

// Static, because libwayland keeps the pointer to the listener rather than a copy.
const wl_buffer_listener buffer_listener = {&ShmPresent::on_release};

}  // namespace

ShmPresent::ShmPresent(wl_display* display, wl_shm* shm, wl_surface* surface,
                       std::unique_ptr<freedesktop::OffscreenTarget> target)
    : display_(display), shm_(shm), surface_(surface), target_(std::move(target)) {
    queue_.reset(wl_display_create_queue(display_));
}

std::unique_ptr<ShmPresent> ShmPresent::create(wl_display* display, wl_shm* shm,
                                               wl_surface* surface, const runner::GlContext& gl) {
    if (!display || !shm || !surface) return nullptr;
    auto target = freedesktop::OffscreenTarget::create(gl);
    if (!target) return nullptr;
    auto present =
        std::unique_ptr<ShmPresent>(new ShmPresent(display, shm, surface, std::move(target)));
    // The constructor cannot report a failed queue, so it is checked here.
    if (!present->queue_) return nullptr;
    return present;
}

ShmPresent::~ShmPresent() {
    for (std::size_t i = 0; i < buffers_.size(); ++i)
        drop_buffer(i);
}

bool ShmPresent::bind(runner::PixelSize size) {
    if (!target_->bind(size)) return false;
    // Told only after the target took the size, so a failed bind leaves the slots as they were.
    slots_.picture_size(size);
    return true;
}

bool ShmPresent::make_buffer(std::size_t slot) {
    const runner::PixelSize size = target_->size();
    const std::size_t stride = std::size_t(size.width) * 4;
    const std::size_t bytes = stride * size.height;
    // The protocol carries sizes as signed 32-bit numbers. 800x600 gives a stride of 3200 and
    // 1920000 bytes, which fits; 32767x32767 needs 4294705156 and is refused.
    if (bytes == 0 || bytes > static_cast<std::size_t>(INT32_MAX)) return false;
    std::optional<freedesktop::SharedFrameMemory> shared = freedesktop::shared_frame_memory(bytes);
    if (!shared) return false;
    void* memory = shared->memory;
    Proxy<wl_shm_pool> pool(
        wl_shm_create_pool(shm_, shared->fd.get(), static_cast<std::int32_t>(bytes)));
    shared->fd.reset();  // the compositor has its own copy once the request is sent
    Proxy<wl_buffer> buffer(
        pool ? wl_shm_pool_create_buffer(pool, 0, static_cast<std::int32_t>(size.width),
                                         static_cast<std::int32_t>(size.height),
                                         static_cast<std::int32_t>(stride), WL_SHM_FORMAT_XRGB8888)
             : nullptr);
    pool.reset();  // the buffer keeps the memory in use
    if (!buffer) {
        // No slot owns the mapping yet, so drop_buffer would never unmap it.
        munmap(memory, bytes);
        return false;
    }
    // No release can be missed by switching queues now, since the buffer has not been attached
    // yet.
    wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(buffer.get()), queue_);
    Buffer& b = buffers_[slot];
    b = Buffer{
        this,   slot,  std::move(buffer),
        memory, bytes, freedesktop::PixelMemory{static_cast<std::uint8_t*>(memory), stride, size}};
    // The listener keeps this address, so it must be the array element, which stays put.
    wl_buffer_add_listener(b.buffer, &buffer_listener, &b);
    return true;
}

void ShmPresent::drop_buffer(std::size_t slot) {
    Buffer& b = buffers_[slot];
    b.buffer.reset();
    if (b.memory) munmap(b.memory, b.bytes);
    // Clearing the pointer keeps a second drop, as from the destructor, from unmapping twice.
    b = Buffer{};
    slots_.dropped(slot);
}

void ShmPresent::on_release(void* data, wl_buffer*) {
    const auto* b = static_cast<const Buffer*>(data);
    b->owner->slots_.released(b->slot);
}

void ShmPresent::take_releases(std::chrono::milliseconds patience) {
    if (wl_display_dispatch_queue_pending(display_, queue_) < 0) return;
    const auto deadline = std::chrono::steady_clock::now() + patience;
    while (!slots_.pick()) {
        // Rounded up, so 0.3 ms left still polls for 1 ms; zero patience returns here without
        // reading the socket.
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(
                              deadline - std::chrono::steady_clock::now())
                              .count();
        if (left <= 0) return;
        // Fails while events are already queued; they must be dispatched before a read can be
        // prepared.
        if (wl_display_prepare_read_queue(display_, queue_) != 0) {
            if (wl_display_dispatch_queue_pending(display_, queue_) < 0) return;
            continue;
        }
        // The compositor can only answer requests that have left the client's buffer.
        wl_display_flush(display_);
        pollfd fd{wl_display_get_fd(display_), POLLIN, 0};
        if (poll(&fd, 1, static_cast<int>(left)) > 0) {
            // Events for the loop's own queue are kept there for the loop.
            if (wl_display_read_events(display_) < 0) return;
        } else {
            // A prepared read must be either performed or cancelled, also when poll times out or
            // is interrupted.
            wl_display_cancel_read(display_);
        }
        if (wl_display_dispatch_queue_pending(display_, queue_) < 0) return;
    }
}

ShmPresent::Outcome ShmPresent::present(const toolkit::PixelRect& changed,
                                        runner::PixelSize surface) {
    // Recorded before any early return, so a frame that is not shown still counts in the next one.
    target_->drawn();
    slots_.picture_changed(changed);
    // A buffer of the old size with the new scale would break the surface's rules: the new size
    // is drawn next, at once.
    if (!(target_->size() == surface)) return Outcome::later;
    take_releases(std::chrono::milliseconds{0});
    std::optional<BufferSlots::Pick> pick = slots_.pick();
    if (!pick) {
        take_releases(release_patience);
        pick = slots_.pick();
    }
    if (!pick) return Outcome::later;
    if (pick->action == BufferSlots::Action::recreate) drop_buffer(pick->slot);
    if (pick->action != BufferSlots::Action::use) {
        if (!make_buffer(pick->slot)) return Outcome::failed;
        slots_.created(pick->slot);
    }
    // Copy and damage can differ: a buffer that missed changes at 100..150 and 200..250 is copied
    // over 100..250, but only 200..250 is damage if the first was already shown.
    const BufferSlots::Fill fill = slots_.fill(pick->slot);
    Buffer& b = buffers_[pick->slot];
    target_->copy(fill.copy, b.pixels);
    wl_surface_attach(surface_, b.buffer, 0, 0);
    if (!fill.damage.empty()) {
        // Corners become an origin and extent: 200..250 is sent as 200 and 50.
        wl_surface_damage_buffer(surface_, fill.damage.x0, fill.damage.y0,
                                 fill.damage.x1 - fill.damage.x0, fill.damage.y1 - fill.damage.y0);
    }
    wl_surface_commit(surface_);
    wl_display_flush(display_);
    return Outcome::presented;
}

}  // namespace wayland
