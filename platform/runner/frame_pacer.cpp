#include "runner/frame_pacer.hpp"

namespace runner {

void FramePacer::presented(Clock::time_point frame_start, Clock::time_point present_start,
                           Clock::time_point present_end, Clock::duration period) {
    period_ = period;
    const std::optional<Clock::time_point> previous_end = last_present_end_;
    last_present_end_ = present_end;

    if (!pacing_) {
        // Frames that follow each other faster than the display refreshes, with presents that
        // hand the frame over in a moment: where the display paces, either the present waits or
        // (where the wait is elsewhere, as behind some compositors) frames end about a period
        // apart, and three quarters of one is well clear of a display that runs a little fast.
        const bool quick = previous_end && present_end >= *previous_end &&
                           present_end - *previous_end < period * 3 / 4 &&
                           present_end - present_start < period / 4;
        in_a_row_ = quick ? in_a_row_ + 1 : 0;
        if (in_a_row_ < presents_to_decide) return;
        pacing_ = true;
        in_a_row_ = 0;
        next_ = frame_start + period;
        return;
    }

    // While frames are held back a present that waits is the display's doing: a quarter period
    // is far above what handing over a frame costs where presents do not wait.
    const bool waited = present_end - present_start >= period / 4;
    in_a_row_ = waited ? in_a_row_ + 1 : 0;
    if (in_a_row_ >= presents_to_decide) {
        pacing_ = false;
        in_a_row_ = 0;
        return;
    }
    // Deadlines stay on one grid, so rounding in the loop's wake-ups does not lower the rate. A
    // frame that starts half a period or more behind its deadline (a slow frame, a suspended
    // machine) or ahead of it (the clock went back, a frame drawn at once for a resize) starts a
    // new grid instead of catching up with a burst.
    next_ += period;
    if (next_ < frame_start + period / 2 || next_ > frame_start + period)
        next_ = frame_start + period;
}

std::optional<Clock::time_point> FramePacer::not_before(Clock::time_point now) {
    if (!pacing_) return std::nullopt;
    if (next_ > now + period_) next_ = now + period_;
    return next_;
}

}  // namespace runner
