#pragma once
// Which pixels a frame redraws and which it presents as changed. The back buffer a frame draws
// into may hold an older picture than the last one presented (double or triple buffering), so the
// redraw covers every change since that picture was current; recent changes are kept for that.
#include <array>

#include "runner/settings.hpp"
#include "toolkit/damage.hpp"

namespace runner {

struct FrameRegions {
    toolkit::PixelRect redraw;   // what the painter draws, clear included
    toolkit::PixelRect present;  // what differs from the last presented frame
};

class DamageHistory {
  public:
    // Changes remembered; a buffer older than this many presents plus one is drawn whole.
    static constexpr int kept = 4;

    // `buffer_age`: how many presents ago the back buffer's picture was current (1: the last
    // frame's), 0 when unknown. The result is remembered as presented.
    FrameRegions next(const toolkit::FrameDamage& changed, PixelSize surface, int buffer_age);
    // The next frame is drawn and presented whole (e.g. after a frame that drew nothing).
    void invalidate() { known_ = 0; }

  private:
    std::array<toolkit::PixelRect, kept> past_{};  // past_[0]: the last presented frame's change
    int known_ = 0;                                // how many of past_ are real
    PixelSize surface_;
};

}  // namespace runner
