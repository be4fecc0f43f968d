#include "runner/frame_pacer.hpp"

#include <algorithm>
#include <chrono>

namespace runner {
namespace {

// Pacing that ends and comes back within this time ended wrongly.
constexpr Clock::duration wrong_end = std::chrono::seconds(1);

}  // namespace

void FramePacer::presented(Clock::time_point frame_start, Clock::time_point present_start,
                           Clock::time_point present_end, Clock::duration period) {
    period_ = period;
    const std::optional<Clock::time_point> previous_end = last_present_end_;
    const std::optional<Clock::duration> previous_gap = last_gap_;
    last_present_end_ = present_end;
    last_gap_.reset();
    if (previous_end && present_end >= *previous_end) last_gap_ = present_end - *previous_end;

    if (!pacing_) {
        // Frames that follow each other faster than the display refreshes: where the display
        // paces, either the present waits or (where the wait is elsewhere, as behind some
        // compositors) frames end about a period apart, and three quarters of one is well clear
        // of a display that runs a little fast. How long the presents took does not matter: a
        // slow display server makes them long without pacing anything. The reported rate is
        // trusted: a display faster than the system says gets frames at the rate it says.
        const bool quick = last_gap_ && *last_gap_ < period * 3 / 4;
        in_a_row_ = quick ? in_a_row_ + 1 : 0;
        if (in_a_row_ >= presents_to_decide) start_pacing(frame_start, present_end);
        return;
    }

    // A present that waited for the display: it took a quarter period or more (far above what
    // handing over a frame costs where presents do not wait), and it ended one steady step after
    // the last, as presents locked to a display's refreshes do. A loaded machine also makes
    // presents slow, but it does not make them steady.
    const bool steady = last_gap_ && previous_gap &&
                        (*last_gap_ > *previous_gap ? *last_gap_ - *previous_gap
                                                    : *previous_gap - *last_gap_) <= period / 16;
    const bool waited = present_end - present_start >= period / 4 && steady;
    in_a_row_ = waited ? in_a_row_ + 1 : 0;
    if (in_a_row_ >= presents_to_unpace_) {
        pacing_ = false;
        in_a_row_ = 0;
        unpaced_at_ = present_end;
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

void FramePacer::start_pacing(Clock::time_point frame_start, Clock::time_point present_end) {
    const bool ended_wrongly =
        unpaced_at_ && present_end >= *unpaced_at_ && present_end - *unpaced_at_ < wrong_end;
    presents_to_unpace_ = ended_wrongly ? std::min(presents_to_unpace_ * 8, most_presents_to_unpace)
                                        : presents_to_decide;
    pacing_ = true;
    in_a_row_ = 0;
    next_ = frame_start + period_;
}

std::optional<Clock::time_point> FramePacer::not_before(Clock::time_point now) {
    if (!pacing_) return std::nullopt;
    if (next_ > now + period_) next_ = now + period_;
    return next_;
}

}  // namespace runner
