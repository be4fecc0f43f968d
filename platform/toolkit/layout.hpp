#pragma once
// How a region places its items: a direction, and alignment and stretching along and across it.
#include <cstdint>

namespace toolkit {

enum class Direction : std::uint8_t { top_down, left_to_right };
enum class Align : std::uint8_t { min, center, max };

struct Layout {
    Direction main_dir = Direction::top_down;
    bool main_wrap = false;
    Align main_align = Align::min;
    bool main_justify = false;
    Align cross_align = Align::min;
    bool cross_justify = false;

    static constexpr Layout top_down(Align cross) {
        return {Direction::top_down, false, Align::min, false, cross, false};
    }
    // Items fill the region on both axes and sit in its middle.
    static constexpr Layout centered_and_justified(Direction dir) {
        return {dir, false, Align::center, true, Align::center, true};
    }
};

}  // namespace toolkit
