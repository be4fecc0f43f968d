// Draws the runner's default window icon and writes it as a 512 x 512 RGBA PNG:
// a rounded dark tile holding a faint ring and a bright arc with round ends, a busy spinner
// caught mid-turn. Every edge is anti-aliased from its exact distance to the pixel centre.
//
// Usage: velomire_make_icon OUTPUT.png
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <numbers>

#include "runner/icon/image.hpp"
#include "runner/icon/png_encode.hpp"

namespace {

constexpr int kSide = 512;
constexpr double kCentre = kSide / 2.0;

// The tile: a small margin keeps the corners clear of the edge at every size.
constexpr double kTileHalf = 240.0;
constexpr double kTileCorner = 104.0;

// The ring and the arc share one circle.
constexpr double kRingRadius = 148.0;
constexpr double kRingWidth = 40.0;
constexpr double kPi = std::numbers::pi;
constexpr double kArcStart = 0.0;       // the tail, at twelve o'clock
constexpr double kArcSpan = 1.5 * kPi;  // three quarters of a turn, clockwise to the head at nine

// Premultiplied colour with channels in 0..1.
struct Colour {
    double r, g, b, a;
};

Colour straight(double r, double g, double b, double a) {
    return {r / 255.0 * a, g / 255.0 * a, b / 255.0 * a, a};
}

Colour mix(const Colour& p, const Colour& q, double t) {
    return {p.r + (q.r - p.r) * t, p.g + (q.g - p.g) * t, p.b + (q.b - p.b) * t,
            p.a + (q.a - p.a) * t};
}

Colour scaled(const Colour& c, double coverage) {
    return {c.r * coverage, c.g * coverage, c.b * coverage, c.a * coverage};
}

Colour over(const Colour& top, const Colour& below) {
    const double keep = 1.0 - top.a;
    return {top.r + below.r * keep, top.g + below.g * keep, top.b + below.b * keep,
            top.a + below.a * keep};
}

// How much of a pixel lies inside a shape, from the signed distance (in pixels) of its centre to
// the shape's edge: a one-pixel ramp across the edge.
double coverage(double distance) {
    return std::clamp(0.5 - distance, 0.0, 1.0);
}

double rounded_square_distance(double x, double y) {
    const double qx = std::abs(x) - kTileHalf + kTileCorner;
    const double qy = std::abs(y) - kTileHalf + kTileCorner;
    const double outside = std::hypot(std::max(qx, 0.0), std::max(qy, 0.0));
    return outside + std::min(std::max(qx, qy), 0.0) - kTileCorner;
}

double ring_distance(double x, double y) {
    return std::abs(std::hypot(x, y) - kRingRadius) - kRingWidth / 2.0;
}

// Clockwise angle from twelve o'clock on screen (y grows downwards).
double clock_angle(double x, double y) {
    return std::atan2(x, -y);
}

struct ArcSample {
    double distance;  // to the edge of the stroke with round ends
    double along;     // 0 at the tail, 1 at the head
};

ArcSample arc_sample(double x, double y) {
    const double u = std::fmod(clock_angle(x, y) - kArcStart + 4.0 * kPi, 2.0 * kPi);
    if (u <= kArcSpan) return {ring_distance(x, y), u / kArcSpan};
    // In the gap: the nearer round end decides.
    const auto end_distance = [&](double angle) {
        const double ex = kRingRadius * std::sin(angle);
        const double ey = -kRingRadius * std::cos(angle);
        return std::hypot(x - ex, y - ey) - kRingWidth / 2.0;
    };
    const double to_tail = end_distance(kArcStart);
    const double to_head = end_distance(kArcStart + kArcSpan);
    return to_head < to_tail ? ArcSample{to_head, 1.0} : ArcSample{to_tail, 0.0};
}

Colour pixel(double x, double y) {
    // Tile: a quiet slate, a little lighter at the top.
    const double t = std::clamp((y + kTileHalf) / (2.0 * kTileHalf), 0.0, 1.0);
    const Colour tile = mix(straight(48, 54, 68, 1.0), straight(22, 25, 33, 1.0), t);
    Colour out = scaled(tile, coverage(rounded_square_distance(x, y)));

    // Ring: the path the arc travels, barely there.
    out = over(scaled(straight(255, 255, 255, 0.10), coverage(ring_distance(x, y))), out);

    // Arc: deep blue and half faded at the tail, bright cyan at the head.
    const ArcSample arc = arc_sample(x, y);
    const double ease = arc.along * arc.along * (3.0 - 2.0 * arc.along);
    const Colour stroke = mix(straight(52, 98, 230, 0.20), straight(96, 220, 255, 1.0), ease);
    return over(scaled(stroke, coverage(arc.distance)), out);
}

std::uint8_t to_byte(double unit) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(unit, 0.0, 1.0) * 255.0));
}

runner::icon::Image draw_icon() {
    runner::icon::Image image{kSide, kSide, std::vector<std::uint8_t>(4 * kSide * kSide)};
    for (int py = 0; py < kSide; ++py) {
        for (int px = 0; px < kSide; ++px) {
            const Colour c = pixel(px + 0.5 - kCentre, py + 0.5 - kCentre);
            // PNG stores straight alpha.
            const double a = c.a > 0.0 ? c.a : 1.0;
            const auto at = static_cast<std::size_t>(4 * (py * kSide + px));
            image.rgba[at + 0] = c.a > 0.0 ? to_byte(c.r / a) : 0;
            image.rgba[at + 1] = c.a > 0.0 ? to_byte(c.g / a) : 0;
            image.rgba[at + 2] = c.a > 0.0 ? to_byte(c.b / a) : 0;
            image.rgba[at + 3] = to_byte(c.a);
        }
    }
    return image;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: velomire_make_icon OUTPUT.png\n", stderr);
        return 2;
    }
    const std::vector<std::uint8_t> png = runner::icon::encode_png(draw_icon());
    std::ofstream file(argv[1], std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    if (png.empty() || !file.flush()) {
        std::fprintf(stderr, "velomire_make_icon: could not write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
