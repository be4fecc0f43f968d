/*
 * Keeps track of how far each buffer lags behind the picture and chooses which one the next frame
 * goes into. A change widens the stale rectangle of the slots and is added to `unshown_`, the
 * change still to be reported. A present runs `pick`, then `created` if a buffer had to be made,
 * then `fill`, which marks the slot busy until `released`.
 */
#include "wayland/buffer_slots.hpp"

#include <cstdint>

namespace wayland {

void BufferSlots::picture_size(runner::PixelSize size) {
    if (size == unshown_.size()) return;
    unshown_.resize(size);
    for (Slot& s : slots_)
        s.stale = unshown_.whole();
}

void BufferSlots::picture_changed(const toolkit::PixelRect& rect) {
    // Clipped first, so that neither the stale areas nor the damage reach outside the picture.
    const toolkit::PixelRect r = rect.intersect(unshown_.whole());
    unshown_.add(r);
    for (Slot& s : slots_)
        s.stale = s.stale.union_with(r);
}

std::optional<BufferSlots::Pick> BufferSlots::pick() const {
    // The free buffer that needs the least copying; a buffer of another size is made anew.
    std::optional<Pick> best;
    std::int64_t best_area = -1;
    for (std::size_t i = 0; i < most; ++i) {
        const Slot& s = slots_[i];
        if (!s.exists || s.busy || !(s.size == unshown_.size())) continue;
        // Stale areas of 10 x 10 and 4 x 5 give 100 and 20, so the second wins; on a tie the lower
        // slot stays. The product is taken in 64 bits.
        const std::int64_t area =
            s.stale.empty() ? 0 : std::int64_t(s.stale.x1 - s.stale.x0) * (s.stale.y1 - s.stale.y0);
        if (!best || area < best_area) {
            best = Pick{i, Action::use};
            best_area = area;
        }
    }
    if (best) return best;
    for (std::size_t i = 0; i < most; ++i)
        if (!slots_[i].exists) return Pick{i, Action::create};
    // Reached only when all slots exist, so a slot that is not busy here has a buffer of another
    // size.
    for (std::size_t i = 0; i < most; ++i)
        if (!slots_[i].busy) return Pick{i, Action::recreate};
    return std::nullopt;
}

void BufferSlots::created(std::size_t slot) {
    // A new buffer holds nothing of the picture yet, so all of it is stale.
    slots_[slot] = Slot{true, false, unshown_.size(), unshown_.whole()};
}

void BufferSlots::dropped(std::size_t slot) {
    slots_[slot] = Slot{};
}

void BufferSlots::released(std::size_t slot) {
    slots_[slot].busy = false;
}

BufferSlots::Fill BufferSlots::fill(std::size_t slot) {
    Slot& s = slots_[slot];
    // The stale area is read before it is cleared below. The two rectangles differ: a buffer
    // unused for several frames needs more copied than changed on screen since the last one.
    const Fill f{s.stale, unshown_.take()};
    s.stale = {};
    s.busy = true;
    return f;
}

}  // namespace wayland
