#include "runner/repaint_schedule.hpp"

#include <chrono>

namespace runner {

bool RepaintSchedule::request(const toolkit::RepaintRequest& r, std::uint64_t frames_drawn,
                              Clock::time_point now) {
    if (frames_drawn >= r.frame_nr + 2) return false;
    // Also rejects NaN. A day is "never" for all practical purposes and keeps the sum in range.
    if (!(r.delay < 86400.0)) return false;
    const double delay = r.delay > 0.0 ? r.delay : 0.0;
    request(now +
            std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(delay)));
    return true;
}

}  // namespace runner
