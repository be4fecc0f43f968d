/*
 * Computes a mode's refresh rate from its timings and finds the rate that applies at a point.
 */
#include "x11/crtc_rate_rules.hpp"

namespace x11 {

std::optional<double> mode_refresh_rate(unsigned long dot_clock, unsigned h_total, unsigned v_total,
                                        bool double_scan, bool interlace) {
    double lines = static_cast<double>(v_total);
    if (double_scan) lines *= 2.0;
    if (interlace) lines /= 2.0;
    const double pixels = static_cast<double>(h_total) * lines;
    if (dot_clock == 0 || pixels <= 0.0) return std::nullopt;
    // A clock of 148500000 with totals of 2200 by 1125 gives 60; interlaced, the halved lines give
    // 120.
    return static_cast<double>(dot_clock) / pixels;
}

std::optional<double> rate_at(const std::vector<CrtcRate>& crtcs, int x, int y) {
    for (const CrtcRate& c : crtcs) {
        const long dx = static_cast<long>(x) - c.x;
        const long dy = static_cast<long>(y) - c.y;
        // Right and bottom edges are exclusive. Where CRTCs overlap the first listed wins, even if
        // its rate is unset.
        if (dx >= 0 && dy >= 0 && dx < static_cast<long>(c.width) &&
            dy < static_cast<long>(c.height))
            return c.hz;
    }
    if (crtcs.empty()) return std::nullopt;
    return crtcs.front().hz;
}

}  // namespace x11
