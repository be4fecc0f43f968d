#pragma once
// When the window is to be redrawn next: at most one pending instant, the earliest asked for.
#include <cstdint>
#include <optional>

#include "runner/window_layer.hpp"
#include "toolkit/output.hpp"

namespace runner {

class RepaintSchedule {
  public:
    // Keeps the earlier of the pending instant and `at`.
    void request(Clock::time_point at) {
        if (!pending_ || at < *pending_) pending_ = at;
    }

    // A request made while building frame N is served once frame N + 1 has been drawn, so a
    // request that arrives after that is dropped. Returns whether it was kept. An infinite or
    // NaN delay asks for nothing.
    bool request(const toolkit::RepaintRequest& r, std::uint64_t frames_drawn,
                 Clock::time_point now);

    // If the pending instant has come, clears it and returns true.
    bool take_due(Clock::time_point now) {
        if (!pending_ || *pending_ > now) return false;
        pending_.reset();
        return true;
    }

    // Forgets the pending instant.
    void clear() { pending_.reset(); }

    // Moves the pending instant with a clock that jumped by `by`, so it stays as far off.
    void shift(Clock::duration by) {
        if (pending_) *pending_ += by;
    }

    const std::optional<Clock::time_point>& pending() const { return pending_; }

  private:
    std::optional<Clock::time_point> pending_;
};

}  // namespace runner
