#pragma once
// Frames paced to the display where presenting does not wait for it (virtual and remote displays,
// many virtual machines, drivers with vsync off). There a loop that draws whenever a frame is due
// draws thousands a second that no display shows. The pacer notices presents that return at once
// and from then on lets a frame start no more often than once per refresh period; where presents
// wait for the display it holds nothing back.
#include <optional>

#include "runner/window_layer.hpp"

namespace runner {

class FramePacer {
  public:
    // Presents in a row that decide either way: enough that a driver queuing a few frames ahead of
    // the display (its presents return at once until the queue is full) is not taken for one that
    // never waits, few enough that a flat-out loop stops within milliseconds.
    static constexpr int presents_to_decide = 8;
    // Waiting presents needed to end pacing once ending it proved wrong: a loaded machine can make
    // presents look like waits for a while, and each wrong end is a burst of unpaced frames. Eight
    // times more after each wrong end, up to this many (about 8 s at 60 Hz).
    static constexpr int most_presents_to_unpace = 512;

    // One frame drawn: it started at `frame_start`, its present was called at `present_start`
    // and returned at `present_end`; `period` is the display's refresh period.
    void presented(Clock::time_point frame_start, Clock::time_point present_start,
                   Clock::time_point present_end, Clock::duration period);

    // The earliest instant the next frame may start; unset when nothing is held back. A deadline
    // more than one period after `now` (the clock went backwards) is brought back to one period
    // from now, so a jump cannot stall the loop.
    std::optional<Clock::time_point> not_before(Clock::time_point now);

    bool pacing() const { return pacing_; }

  private:
    void start_pacing(Clock::time_point frame_start, Clock::time_point present_end);

    bool pacing_ = false;
    int in_a_row_ = 0;  // presents that point the other way than the current mode
    int presents_to_unpace_ = presents_to_decide;
    std::optional<Clock::time_point> last_present_end_;
    std::optional<Clock::duration> last_gap_;  // between the last two present ends
    std::optional<Clock::time_point> unpaced_at_;
    Clock::time_point next_{};
    Clock::duration period_{};
};

}  // namespace runner
