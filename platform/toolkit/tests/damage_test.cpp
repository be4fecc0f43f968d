// The frame's changed rectangle: whole on every change that can reach past the shapes, otherwise
// the bounds of the shapes that differ, and always around every triangle those shapes draw.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "toolkit/central_panel.hpp"
#include "toolkit/context.hpp"
#include "toolkit/damage.hpp"
#include "toolkit/layout.hpp"
#include "toolkit/spinner.hpp"
#include "toolkit/tessellator.hpp"
#include "toolkit/ui.hpp"

namespace toolkit {
namespace {

// The application's view: a panel with a centred 100-point spinner.
void panel_and_spinner(Context& ctx) {
    // The child region takes all the space the panel has left, so centring in it puts the spinner
    // at the middle of the window.
    CentralPanel().show(ctx, [](Ui& ui) {
        ui.with_layout(Layout::centered_and_justified(Direction::top_down),
                       [](Ui& region) { Spinner().size(100.0f).show(region); });
    });
}

// Holds what the tests vary from frame to frame. Running an unchanged Frame twice in one context
// must give an empty damage rectangle, which the tests use as their baseline.
struct Frame {
    std::uint32_t width = 800, height = 600;  // physical pixels
    float scale = 1.0f;
    double time = 0.0;
    Theme theme = Theme::dark;
    Rgba clear = default_clear_color();
};

FullOutput run(Context& ctx, const Frame& f) {
    RawInput in;
    in.screen_size = ScreenSize{f.width, f.height};
    in.scale_factor = f.scale;
    in.system_theme = f.theme;
    in.time = f.time;
    return ctx.run(in, [&](Context& c) {
        c.set_clear_color(f.clear);
        panel_and_spinner(c);
    });
}

// Every vertex of every triangle command, in physical pixels, lies inside `r`.
void expect_triangles_inside(const Meshes& m, const PixelRect& r) {
    for (const DrawCommand& cmd : m.commands) {
        // Solid rectangles carry their own pixel bounds and no indices, so there are no vertices
        // to look up for them.
        if (cmd.kind != DrawCommand::Kind::triangles) continue;
        for (std::uint32_t i = cmd.first_index; i < cmd.first_index + cmd.index_count; ++i) {
            const Vec2 p = m.vertices[m.indices[i]].pos * m.pixels_per_point;
            EXPECT_GE(p.x, r.x0);
            EXPECT_GE(p.y, r.y0);
            EXPECT_LE(p.x, r.x1);
            EXPECT_LE(p.y, r.y1);
        }
    }
}

TEST(Damage, TurningChangesOnlyTheSpinnersSquareAroundBothFramesTriangles) {
    for (const float scale : {1.0f, 1.25f, 2.0f}) {
        SCOPED_TRACE(scale);
        Context ctx;
        Frame f;
        f.scale = scale;
        EXPECT_TRUE(run(ctx, f).damage.whole_surface);  // the first frame
        const FullOutput first = run(ctx, f);
        EXPECT_FALSE(first.damage.whole_surface);
        EXPECT_TRUE(first.damage.rect.empty());  // nothing moved
        Meshes before;
        // The old position's triangles are kept because the damage must cover the pixels where the
        // arc has to be erased as well as those where it is newly drawn.
        tessellate(*first.shapes, first.pixels_per_point, before);

        f.time = 0.3;
        const FullOutput turned = run(ctx, f);
        ASSERT_FALSE(turned.damage.whole_surface);
        const PixelRect r = turned.damage.rect;
        ASSERT_FALSE(r.empty());
        expect_triangles_inside(before, r);
        Meshes after;
        tessellate(*turned.shapes, turned.pixels_per_point, after);
        expect_triangles_inside(after, r);
        // Within the 100-point square at the centre, with a few pixels to spare.
        const float half = 50.0f * scale + 4.0f;
        // The surface stays 800 x 600 pixels at each scale, so the centre stays at (400, 300). At
        // 1.25, half is 50 x 1.25 + 4 = 66.5, which allows x from 333.5 to 466.5.
        EXPECT_GE(r.x0, 400 - half);
        EXPECT_LE(r.x1, 400 + half);
        EXPECT_GE(r.y0, 300 - half);
        EXPECT_LE(r.y1, 300 + half);
    }
}

TEST(Damage, EveryChangeThatReachesPastTheShapesIsTheWholeSurface) {
    const std::vector<std::pair<const char*, std::function<void(Context&, Frame&)>>> changes = {
        {"resize", [](Context&, Frame& f) { f.width = 640; }},
        {"scale", [](Context&, Frame& f) { f.scale = 1.5f; }},
        {"zoom", [](Context& c, Frame&) { c.request_zoom_factor(1.1f); }},
        {"theme", [](Context&, Frame& f) { f.theme = Theme::light; }},
        {"preference", [](Context& c, Frame&) { c.set_theme_preference(ThemePreference::light); }},
        {"clear colour",
         [](Context&, Frame& f) {
             // Opaque black differs from the default clear colour while the shapes stay identical,
             // so comparing shapes alone would miss this change.
             f.clear = {0.0f, 0.0f, 0.0f, 1.0f};
         }},
    };
    for (const auto& [name, change] : changes) {
        SCOPED_TRACE(name);
        Context ctx;
        Frame f;
        (void)run(ctx, f);
        // The first frame is always whole, so this second one must settle first; otherwise the
        // check after the change could pass without the change having any effect.
        EXPECT_FALSE(run(ctx, f).damage.whole_surface);
        change(ctx, f);
        EXPECT_TRUE(run(ctx, f).damage.whole_surface);
        EXPECT_FALSE(run(ctx, f).damage.whole_surface);  // and only once
    }
}

PaintList one_line(std::vector<Vec2> pts, float width) {
    PaintList list;
    Shape s;
    s.kind = Shape::Kind::polyline;
    s.stroke = {width, {200, 200, 200, 255}};
    // Taken before the move below, after which the size of `pts` no longer tells how many points
    // there were.
    s.point_count = static_cast<std::uint32_t>(pts.size());
    list.points = std::move(pts);
    list.shapes.push_back({Rect::everything(), s});
    return list;
}

TEST(Damage, ShapeBoundsHoldEveryTriangleAndNothingForInvisibleShapes) {
    // The sharp turn nearly doubles back at (60, 12), where a joint can reach further than half
    // the line's width. The thin line is 0.5 and 0.75 pixels wide at the first two scales and 1.5
    // at the last, so it is tried on both sides of one pixel.
    const std::vector<std::pair<const char*, PaintList>> lines = {
        {"thick, sharp turn", one_line({{10, 10}, {60, 12}, {12, 14}}, 6.0f)},
        {"thin", one_line({{10, 10}, {40, 30}, {70, 10}}, 0.5f)},
        {"straight", one_line({{5, 50}, {90, 50}}, 3.0f)},
    };
    for (const auto& [name, list] : lines) {
        for (const float ppp : {1.0f, 1.5f, 3.0f}) {
            SCOPED_TRACE(std::string(name) + " at " + std::to_string(ppp));
            Meshes m;
            tessellate(list, ppp, m);
            expect_triangles_inside(m, shape_pixel_bounds(list.shapes[0], list, ppp));
        }
    }

    // The points span 10 x 10, but a stroke of width 0 draws nothing, so the bounds must not be
    // taken from the points alone.
    PaintList none = one_line({{0, 0}, {10, 10}}, 0.0f);
    EXPECT_TRUE(shape_pixel_bounds(none.shapes[0], none, 1.0f).empty());
    // A clip outside the shape leaves nothing; one across it cuts the bounds.
    PaintList clipped = one_line({{10, 10}, {90, 10}}, 4.0f);
    clipped.shapes[0].clip = {{200, 0}, {300, 100}};
    EXPECT_TRUE(shape_pixel_bounds(clipped.shapes[0], clipped, 1.0f).empty());
    clipped.shapes[0].clip = {{0, 0}, {50, 100}};
    // The line runs on to x 90, but the clip ends at 50; the limit of 51 leaves one pixel for
    // rounding outwards.
    EXPECT_LE(shape_pixel_bounds(clipped.shapes[0], clipped, 1.0f).x1, 51);
}

TEST(Damage, ShapesAddedOrRemovedChangeTheirPlaces) {
    DamageTracker tracker;
    const Rect screen{{0, 0}, {200, 100}};
    PaintList a = one_line({{10, 10}, {20, 10}}, 2.0f);
    PaintList b = a;
    b.points.push_back({150, 80});
    b.points.push_back({160, 80});
    Shape second = b.shapes[0].shape;
    // Shapes share one point list and refer to it by index. The copy keeps a count of 2, so
    // starting at 2 it draws the points at x 150 and 160.
    second.first_point = 2;
    b.shapes.push_back({Rect::everything(), second});

    (void)tracker.update(a, 1.0f, screen, Theme::dark, {});
    // Each update compares with the list given to the one before, so the call above only sets the
    // baseline.
    const PixelRect added = tracker.update(b, 1.0f, screen, Theme::dark, {}).rect;
    EXPECT_LE(added.x0, 150);
    EXPECT_GE(added.x1, 160);
    EXPECT_GT(added.x0, 20);  // the unchanged first line is not in it
    // A removed shape damages the place it used to cover, so going back from `b` to `a` gives the
    // same rectangle as adding the line did.
    EXPECT_EQ(tracker.update(a, 1.0f, screen, Theme::dark, {}).rect, added);  // and removed again
    // Changes are clamped to the surface.
    PaintList outside = one_line({{-50, -50}, {250, 150}}, 2.0f);
    // The line reaches past all four edges of the 200 x 100 surface, so its bounds are cut to
    // exactly that surface.
    EXPECT_EQ(tracker.update(outside, 1.0f, screen, Theme::dark, {}).rect,
              (PixelRect{0, 0, 200, 100}));
}

}  // namespace
}  // namespace toolkit
