#pragma once
// The arithmetic of refresh rates and the choice of CRTC, without a display.
#include <optional>
#include <vector>

namespace x11 {

// One CRTC that shows something: its place on the root window and its mode's rate (unset when
// the mode says nothing, as Xvfb's do).
struct CrtcRate {
    int x = 0, y = 0;
    unsigned width = 0, height = 0;
    std::optional<double> hz;
};

// The refresh rate of a mode line: pixel clock / (horizontal total x vertical total), with the
// vertical total doubled for double-scan and halved for interlaced modes. Unset when a factor is 0.
std::optional<double> mode_refresh_rate(unsigned long dot_clock, unsigned h_total, unsigned v_total,
                                        bool double_scan, bool interlace);

// The rate of the CRTC that holds the point (the window's centre on the root window); a point on
// none (a window off every screen) takes the first CRTC's.
std::optional<double> rate_at(const std::vector<CrtcRate>& crtcs, int x, int y);

}  // namespace x11
