/*
 * Works out a frame's redraw and present regions from its damage and the back buffer's age, then
 * records the presented region for later frames.
 */
#include "runner/damage_history.hpp"

#include <cstdint>

namespace runner {

FrameRegions DamageHistory::next(const toolkit::FrameDamage& changed, PixelSize surface,
                                 int buffer_age) {
    const toolkit::PixelRect whole{0, 0, static_cast<std::int32_t>(surface.width),
                                   static_cast<std::int32_t>(surface.height)};
    const bool new_picture = changed.whole_surface || known_ == 0 ||
                             surface.width != surface_.width || surface.height != surface_.height;
    FrameRegions regions{whole, whole};
    if (!new_picture) {
        regions.present = changed.rect.intersect(whole);
        // A buffer of age n misses this frame's change and those of the n - 1 frames before it.
        if (buffer_age >= 1 && buffer_age - 1 <= known_) {
            regions.redraw = regions.present;
            // Age 3 adds past_[0] and past_[1], the two changes presented since that buffer's
            // picture.
            for (int i = 0; i + 1 < buffer_age; ++i)
                regions.redraw = regions.redraw.union_with(past_[i]);
        }
    }

    for (int i = kept - 1; i > 0; --i)
        past_[i] = past_[i - 1];
    past_[0] = regions.present;
    // After a new picture the older entries no longer count, so next time a buffer of age 3 is
    // redrawn whole.
    known_ = new_picture ? 1 : (known_ < kept ? known_ + 1 : kept);
    surface_ = surface;
    return regions;
}

}  // namespace runner
