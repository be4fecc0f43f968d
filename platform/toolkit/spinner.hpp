#pragma once
// A busy indicator: an open arc turning clockwise once per second while it swells and shrinks.
#include <optional>
#include <span>

#include "toolkit/color.hpp"
#include "toolkit/ui.hpp"

namespace toolkit {

class Spinner {
  public:
    static constexpr int point_count = 20;

    Spinner& size(float side) {
        size_ = side;
        return *this;
    }
    Spinner& color(Color32 c) {
        color_ = c;
        return *this;
    }

    // Takes a slot, reports itself as a progress indicator, and, when visible, asks for the next
    // frame at once and paints itself centred in the slot.
    Response show(Ui& ui) const;

    // The arc's points for a drawing square `square` at frame time `time` (seconds).
    static void arc_points(const Rect& square, double time, std::span<Vec2, point_count> out);

  private:
    std::optional<float> size_;  // points; absent: 18, a line of text
    std::optional<Color32> color_;
};

}  // namespace toolkit
