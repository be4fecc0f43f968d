#include "win32/dpi_change.hpp"

#include <cmath>
#include <limits>

namespace win32 {

std::int32_t clamp_to_coordinate(std::int64_t v) {
    constexpr std::int64_t lo = std::numeric_limits<std::int32_t>::min();
    constexpr std::int64_t hi = std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(v < lo ? lo : v > hi ? hi : v);
}

ScreenRect outer_rect_for_client(const ScreenRect& suggested, const FrameInsets& frame,
                                 runner::PixelSize client) {
    // 64-bit on the way, then clamped: a huge client must not wrap around to a negative width.
    const auto edge = clamp_to_coordinate;
    ScreenRect r;
    r.left = suggested.left;
    r.top = suggested.top;
    r.right = edge(std::int64_t{suggested.left} + frame.left + client.width + frame.right);
    r.bottom = edge(std::int64_t{suggested.top} + frame.top + client.height + frame.bottom);
    return r;
}

ScreenRect keep_cursor_in_place(const ScreenRect& outer, const ScreenRect& suggested,
                                std::int32_t cursor_x) {
    if (suggested.width() == 0) return outer;  // no relative position to keep
    const double ratio = static_cast<double>(std::int64_t{cursor_x} - suggested.left) /
                         static_cast<double>(suggested.width());
    // Cut towards zero, as the conversion to an integer does; a cursor far outside the suggested
    // rectangle gives a ratio far from 0..1, so the offset is held to what 64 bits can carry.
    constexpr double bound = 1e15;
    const double scaled = ratio * outer.width();
    const auto offset = static_cast<std::int64_t>(scaled < -bound  ? -bound
                                                  : scaled > bound ? bound
                                                                   : scaled);
    ScreenRect r = outer;
    r.left = clamp_to_coordinate(cursor_x - offset);
    r.right = clamp_to_coordinate(std::int64_t{r.left} + outer.width());
    return r;
}

PixelStep step_towards(const ScreenRect& other, const ScreenRect& home) {
    PixelStep s;
    if (other.left == home.right)
        s.dx = -1;
    else if (other.right == home.left)
        s.dx = 1;
    if (other.bottom == home.top)
        s.dy = 1;
    else if (other.top == home.bottom)
        s.dy = -1;
    return s;
}

ScreenRect walk_onto_monitor(ScreenRect outer, const MonitorArea& home,
                             const std::function<MonitorArea(const ScreenRect&)>& monitor_of) {
    const std::int64_t limit = std::int64_t{home.area.width()} + home.area.height();
    for (std::int64_t i = 0; i < limit; ++i) {
        const MonitorArea now = monitor_of(outer);
        if (now.id == home.id) break;
        // Off every monitor there is no edge to walk along.
        if (!now.id) break;
        const PixelStep s = step_towards(now.area, home.area);
        // Neither edge touches: no step would ever bring it closer.
        if (s.dx == 0 && s.dy == 0) break;
        outer.left = clamp_to_coordinate(std::int64_t{outer.left} + s.dx);
        outer.right = clamp_to_coordinate(std::int64_t{outer.right} + s.dx);
        outer.top = clamp_to_coordinate(std::int64_t{outer.top} + s.dy);
        outer.bottom = clamp_to_coordinate(std::int64_t{outer.bottom} + s.dy);
    }
    return outer;
}

}  // namespace win32
