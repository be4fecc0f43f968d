// Real frames of the program's view, painted on software OpenGL: the palette's exact values, the
// arc's exact colour inside its line, blends only on its rims, and the size that pixels-per-point
// gives the drawing square.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <string>
#include <vector>

#include "renderer/headless/headless_gl.hpp"
#include "renderer/mesh_painter.hpp"
#include "view/testing/headless_frame.hpp"

namespace {

using renderer::MeshPainter;
using renderer::headless::Api;
using renderer::headless::HeadlessGl;
using toolkit::Color32;
using toolkit::Theme;
using view::testing::FrameSetup;
using view::testing::view_frame;

// Read-back pixels, top row first.
struct Image {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::vector<std::uint8_t> rgba;

    Color32 at(std::uint32_t x, std::uint32_t y) const {
        const std::uint8_t* p = rgba.data() + (std::size_t{y} * width + x) * 4;
        return {p[0], p[1], p[2], p[3]};
    }
};

struct Palette {
    Color32 panel;
    Color32 arc;
};

Palette palette_of(Theme theme) {
    if (theme == Theme::dark) return {{27, 27, 27, 255}, {255, 255, 255, 255}};
    return {{248, 248, 248, 255}, {0, 0, 0, 255}};
}

// The arc's 20 points in pixels, worked out here from the view's own rules (radius 48 points,
// first point at 2 pi t, sweep 240 degrees x sin t, the last point at 19/20 of it).
std::vector<std::pair<double, double>> arc_points_px(double cx, double cy, double ppp, double t) {
    const double a0 = 2 * std::numbers::pi * t;
    const double a1 = a0 + 4.1887902047863905 * std::sin(t);
    std::vector<std::pair<double, double>> pts;
    for (int i = 0; i < 20; ++i) {
        const double f = i / 20.0;
        const double a = (1 - f) * a0 + f * a1;
        pts.emplace_back(cx + 48 * ppp * std::cos(a), cy + 48 * ppp * std::sin(a));
    }
    return pts;
}

// Distance from (x, y) to the polyline, counting only segments whose span the point projects
// into (around a joint's outer side, the answer is "far"), and where along the segment it lands.
// The line's ends fade out over their last pixel, so points within 1.5 pixels of an end along the
// line count as "far" too.
struct Nearest {
    double distance = 1e9;
    double along = 0;  // 0..1 on the nearest segment
};
constexpr double end_fade_px = 1.5;

Nearest nearest_on_line(const std::vector<std::pair<double, double>>& pts, double x, double y) {
    Nearest best;
    for (std::size_t i = 0; i + 1 < pts.size(); ++i) {
        const auto [ax, ay] = pts[i];
        const auto [bx, by] = pts[i + 1];
        const double dx = bx - ax, dy = by - ay;
        const double len2 = dx * dx + dy * dy;
        if (len2 < 1e-12) continue;
        const double u = ((x - ax) * dx + (y - ay) * dy) / len2;
        if (u < 0 || u > 1) continue;
        const double len = std::sqrt(len2);
        if (i == 0 && u * len < end_fade_px) continue;
        if (i + 2 == pts.size() && (1 - u) * len < end_fade_px) continue;
        const double d = std::abs((x - ax) * dy - (y - ay) * dx) / len;
        if (d < best.distance) best = {d, u};
    }
    return best;
}

struct ViewCase {
    Theme theme;
    float scale;
    float zoom;
    double time;
};

class ViewFrames : public ::testing::TestWithParam<ViewCase> {};

TEST_P(ViewFrames, PanelArcAndRims) {
    const ViewCase c = GetParam();
    const FrameSetup setup{800, 600, c.scale, c.zoom, c.theme, c.time};
    auto gl = HeadlessGl::create(Api::desktop, setup.width_px, setup.height_px);
    if (!gl) GTEST_SKIP() << "no headless OpenGL here: " << gl.error();
    auto painter = MeshPainter::create(&HeadlessGl::load, gl->get());
    ASSERT_TRUE(painter.ok()) << painter.error();

    toolkit::Context ctx;
    toolkit::Meshes frame_meshes;
    const toolkit::Meshes& meshes = view_frame(ctx, frame_meshes, setup);
    (*painter)->clear(toolkit::default_clear_color(), setup.width_px, setup.height_px);
    (*painter)->paint(meshes, setup.width_px, setup.height_px);
    const Image img{setup.width_px, setup.height_px, (*gl)->read_pixels()};
    (*painter)->destroy();

    // Pixels per point as the toolkit works them out, in float.
    const auto ppp = static_cast<double>(c.zoom * c.scale);
    const double cx = setup.width_px / 2.0, cy = setup.height_px / 2.0;  // centre of the window
    const auto line = arc_points_px(cx, cy, ppp, c.time);
    const double core = 1.5 * ppp - 0.5;   // half the line's solid width, pixels
    const double outer = 1.5 * ppp + 0.5;  // where the fade reaches nothing
    const Palette pal = palette_of(c.theme);

    int inside = 0, rims = 0;
    double reach = 0;  // farthest non-panel pixel centre from the window's centre
    for (std::uint32_t y = 0; y < img.height; ++y) {
        for (std::uint32_t x = 0; x < img.width; ++x) {
            const Color32 got = img.at(x, y);
            ASSERT_EQ(got.a, 255);
            const double px = x + 0.5, py = y + 0.5;
            const double from_centre = std::hypot(px - cx, py - cy);
            if (got != pal.panel) reach = std::max(reach, from_centre);
            if (std::abs(from_centre - 48 * ppp) > 1.5 * ppp + 2) {
                // Everywhere off the arc's circle: the panel, exactly.
                ASSERT_EQ(got, pal.panel) << "pixel " << x << "," << y;
                continue;
            }
            const Nearest n = nearest_on_line(line, px, py);
            if (n.distance < core - 0.05) {
                ASSERT_EQ(got, pal.arc) << "pixel " << x << "," << y;
                ++inside;
            } else if (n.distance > core + 0.2 && n.distance < outer - 0.2 && n.along > 0.1 &&
                       n.along < 0.9) {
                // Rims: strictly between the two colours, on every channel.
                const auto lo = std::min(pal.panel.r, pal.arc.r);
                const auto hi = std::max(pal.panel.r, pal.arc.r);
                ASSERT_GT(got.r, lo) << "pixel " << x << "," << y;
                ASSERT_LT(got.r, hi) << "pixel " << x << "," << y;
                ASSERT_EQ(got.r, got.g);
                ASSERT_EQ(got.r, got.b);
                ++rims;
            }
        }
    }
    // The sweep is 228 degrees x |sin t| long; these times all draw a long arc.
    EXPECT_GT(inside, 200 * ppp);
    EXPECT_GT(rims, 100 * ppp);
    // The line's outer edge is 49.5 points from the centre, plus half a pixel of fade: the
    // drawing square is 100 points, so 100 x pixels-per-point pixels, wide.
    EXPECT_NEAR(reach, 49.5 * ppp + 0.5, 1.0);
}

INSTANTIATE_TEST_SUITE_P(ThemesScalesTimes, ViewFrames,
                         ::testing::Values(ViewCase{Theme::dark, 1.0f, 1.0f, std::numbers::pi / 2},
                                           ViewCase{Theme::light, 1.0f, 1.0f, std::numbers::pi / 2},
                                           ViewCase{Theme::dark, 1.5f, 1.0f, std::numbers::pi / 2},
                                           ViewCase{Theme::light, 1.5f, 1.0f, 4.0},
                                           ViewCase{Theme::dark, 1.0f, 1.5f, 1.0},
                                           ViewCase{Theme::light, 2.0f, 1.0f,
                                                    2.0 + 2 * std::numbers::pi}),
                         [](const auto& param_info) {
                             const ViewCase& c = param_info.param;
                             return std::string(c.theme == Theme::dark ? "dark" : "light") +
                                    "_scale" + std::to_string(static_cast<int>(c.scale * 10)) +
                                    "_zoom" + std::to_string(static_cast<int>(c.zoom * 10)) +
                                    "_case" + std::to_string(param_info.index);
                         });

// Zooming by 1.5 and a display at 1.5 times 96 DPI give the same pixels: only pixels-per-point
// reaches the painter.
TEST(ViewFrames, ZoomAndScaleMeetInPixelsPerPoint) {
    auto gl = HeadlessGl::create(Api::desktop, 800, 600);
    if (!gl) GTEST_SKIP() << "no headless OpenGL here: " << gl.error();
    auto painter = MeshPainter::create(&HeadlessGl::load, gl->get());
    ASSERT_TRUE(painter.ok()) << painter.error();
    std::vector<std::uint8_t> images[2];
    const FrameSetup setups[2] = {{800, 600, 1.5f, 1.0f, Theme::dark, 1.0},
                                  {800, 600, 1.0f, 1.5f, Theme::dark, 1.0}};
    for (int i = 0; i < 2; ++i) {
        toolkit::Context ctx;
        toolkit::Meshes frame_meshes;
        const toolkit::Meshes& meshes = view_frame(ctx, frame_meshes, setups[i]);
        EXPECT_FLOAT_EQ(meshes.pixels_per_point, 1.5f);
        (*painter)->clear(toolkit::default_clear_color(), 800, 600);
        (*painter)->paint(meshes, 800, 600);
        images[i] = (*gl)->read_pixels();
    }
    (*painter)->destroy();
    // The zoomed content rectangle is the last one rescaled (800 x (1 / 1.5)), a float's last bit
    // away from 800 / 1.5, so rim pixels may round the other way; nothing else may differ.
    ASSERT_EQ(images[0].size(), images[1].size());
    int differing = 0;
    int worst = 0;
    for (std::size_t i = 0; i < images[0].size(); ++i) {
        const int d = std::abs(images[0][i] - images[1][i]);
        differing += d != 0;
        worst = std::max(worst, d);
    }
    EXPECT_LE(worst, 1);
    EXPECT_LT(differing, 200);
}

}  // namespace
