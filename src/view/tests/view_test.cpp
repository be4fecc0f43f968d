// The spinner view's geometry, paint order and repaint requests across window sizes.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "toolkit/context.hpp"
#include "view/spinner_view.hpp"

namespace {

using toolkit::Rect;
using toolkit::Shape;
using toolkit::Vec2;

struct Frame {
    std::vector<toolkit::ClippedShape> shapes;
    std::vector<Vec2> points;
    std::vector<toolkit::RepaintRequest> repaints;
    std::optional<toolkit::AccessNode> spinner_node;
};

void record_repaint(void* user, const toolkit::RepaintRequest& r) {
    static_cast<Frame*>(user)->repaints.push_back(r);
}

Frame run_view(float w, float h, double time, toolkit::Theme theme = toolkit::Theme::dark) {
    toolkit::Context ctx;
    ctx.enable_accessibility();
    Frame f;
    ctx.set_repaint_callback(record_repaint, &f);
    toolkit::RawInput input;
    input.screen_size =
        toolkit::ScreenSize{static_cast<std::uint32_t>(w), static_cast<std::uint32_t>(h)};
    input.time = time;
    input.system_theme = theme;
    const toolkit::FullOutput out = ctx.run(input, view::show);
    f.shapes = out.shapes->shapes;
    f.points = out.shapes->points;
    const toolkit::AccessTree& tree = *out.platform_output.access_tree;
    tree.for_each_child(tree.root, [&](const toolkit::AccessNode& n) { f.spinner_node = n; });
    return f;
}

struct GeometryCase {
    const char* name;
    float w, h;
    Rect slot;             // S
    Vec2 square_center;    // centre of D
    Rect fill;             // the panel's fill
    bool spinner_visible;  // arc painted and repaint requested
};

class ViewGeometry : public testing::TestWithParam<GeometryCase> {};

TEST_P(ViewGeometry, SlotSquareFillAndRepaint) {
    const GeometryCase& c = GetParam();
    const Frame f = run_view(c.w, c.h, 0.0);

    ASSERT_TRUE(f.spinner_node);
    ASSERT_TRUE(f.spinner_node->bounds);
    const toolkit::AccessRect& s = *f.spinner_node->bounds;
    EXPECT_EQ(Rect({{float(s.x0), float(s.y0)}, {float(s.x1), float(s.y1)}}), c.slot);

    // The fill comes first in paint order (its place was reserved before the contents).
    ASSERT_FALSE(f.shapes.empty());
    EXPECT_EQ(f.shapes[0].shape.kind, Shape::Kind::rect_filled);
    EXPECT_EQ(f.shapes[0].shape.rect, c.fill);
    EXPECT_EQ(f.shapes[0].clip, Rect({{0, 0}, {c.w, c.h}}));

    if (c.spinner_visible) {
        ASSERT_EQ(f.shapes.size(), 2u);
        EXPECT_EQ(f.shapes[1].shape.kind, Shape::Kind::polyline);
        // At t = 0 every point sits at angle 0: the rightmost point of the circle of radius 48.
        ASSERT_EQ(f.points.size(), 20u);
        for (Vec2 p : f.points)
            EXPECT_EQ(p, (Vec2{c.square_center.x + 48.0f, c.square_center.y}));
        ASSERT_EQ(f.repaints.size(), 1u);
        EXPECT_EQ(f.repaints[0].delay, 0.0);
    } else {
        EXPECT_EQ(f.shapes.size(), 1u);
        EXPECT_TRUE(f.repaints.empty());
    }
}

INSTANTIATE_TEST_SUITE_P(
    WindowSizes, ViewGeometry,
    testing::Values(
        GeometryCase{
            "large", 800, 600, {{8, 8}, {792, 592}}, {400, 300}, {{0, 0}, {800, 600}}, true},
        GeometryCase{
            "exactly116", 116, 116, {{8, 8}, {108, 108}}, {58, 58}, {{0, 0}, {116, 116}}, true},
        // Narrower than 100 points of content: centred horizontally, overflowing C on both sides.
        GeometryCase{
            "narrow", 60, 400, {{-20, 8}, {80, 392}}, {30, 200}, {{-28, 0}, {88, 400}}, true},
        // Lower than 100 points of content: top at y = 8, overflowing downwards.
        GeometryCase{"low", 400, 60, {{8, 8}, {392, 108}}, {200, 58}, {{0, 0}, {400, 116}}, true},
        GeometryCase{
            "below16wide", 10, 300, {{-42, 8}, {58, 292}}, {8, 150}, {{-50, 0}, {66, 300}}, true},
        GeometryCase{
            "below16high", 300, 10, {{8, 8}, {292, 108}}, {150, 58}, {{0, 0}, {300, 116}}, true},
        // No content height: the square lies wholly below the clip rectangle.
        GeometryCase{
            "zeroHeight", 300, 0, {{8, 8}, {292, 108}}, {150, 58}, {{0, 0}, {300, 116}}, false},
        // The square's top edge lies on the clip's bottom edge: touching counts as visible.
        GeometryCase{
            "touchingEdge", 300, 8, {{8, 8}, {292, 108}}, {150, 58}, {{0, 0}, {300, 116}}, true}),
    [](const testing::TestParamInfo<GeometryCase>& i) { return i.param.name; });

TEST(View, ColoursFollowTheThemeOnTheVeryNextFrame) {
    toolkit::Context ctx;
    toolkit::RawInput input;
    input.screen_size = toolkit::ScreenSize{800, 600};
    input.time = 1.0;
    for (auto [theme, fill, arc] :
         {std::tuple{toolkit::Theme::light, 248, 0}, std::tuple{toolkit::Theme::dark, 27, 255},
          std::tuple{toolkit::Theme::light, 248, 0}}) {
        input.system_theme = theme;
        const toolkit::FullOutput out = ctx.run(input, view::show);
        const auto& shapes = out.shapes->shapes;
        ASSERT_EQ(shapes.size(), 2u);
        EXPECT_EQ(shapes[0].shape.fill, (toolkit::Color32{std::uint8_t(fill), std::uint8_t(fill),
                                                          std::uint8_t(fill), 255}));
        EXPECT_EQ(shapes[1].shape.stroke.color,
                  (toolkit::Color32{std::uint8_t(arc), std::uint8_t(arc), std::uint8_t(arc), 255}));
        EXPECT_EQ(shapes[1].shape.stroke.width, 3.0f);
    }
}

TEST(View, SpinnerStaysCentredAfterAZoomStep) {
    // 800 x 600 pixels at 96 DPI: zoom 1.1 gives about 727 x 545 points on the first frame after
    // it.
    toolkit::Context ctx;
    toolkit::RawInput input;
    input.screen_size = toolkit::ScreenSize{800, 600};
    input.scale_factor = 1.0f;
    (void)ctx.run(input, view::show);
    ctx.request_zoom_factor(1.1f);
    const toolkit::FullOutput out = ctx.run(input, view::show);
    const float ratio = 1.0f / 1.1f;
    EXPECT_EQ(ctx.screen_rect(), Rect({{0, 0}, {800 * ratio, 600 * ratio}}));
    EXPECT_NEAR(ctx.screen_rect().width(), 727.27f, 0.01f);
    EXPECT_EQ(out.pixels_per_point, 1.1f);
    const Vec2 first = out.shapes->points[0];
    EXPECT_FLOAT_EQ(first.x, 800 * ratio * 0.5f + 48.0f);
    EXPECT_FLOAT_EQ(first.y, 600 * ratio * 0.5f);
}

// Minimised, the window has no size: the spinner cannot be seen, so it neither paints nor asks for
// frames; the first frame with a size again shows the phase of its own time and asks again.
TEST(View, AMinimisedFrameAsksForNoRepaintAndRestoringResumesAtTheFrameTime) {
    toolkit::Context ctx;
    Frame f;
    ctx.set_repaint_callback(record_repaint, &f);
    toolkit::RawInput input;
    input.screen_size = toolkit::ScreenSize{800, 600};
    (void)ctx.run(input, view::show);
    ASSERT_EQ(f.repaints.size(), 1u);

    input.screen_size.reset();
    input.time = 1.0;
    const toolkit::FullOutput minimised = ctx.run(input, view::show);
    EXPECT_EQ(f.repaints.size(), 1u);
    for (const toolkit::ClippedShape& s : minimised.shapes->shapes)
        EXPECT_NE(s.shape.kind, Shape::Kind::polyline);

    input.screen_size = toolkit::ScreenSize{800, 600};
    input.time = 7.25;
    const toolkit::FullOutput restored = ctx.run(input, view::show);
    EXPECT_EQ(f.repaints.size(), 2u);
    ASSERT_EQ(restored.shapes->points.size(), 20u);
    // A quarter turn past a whole one: the first point at the bottom of the ring.
    const Vec2 first = restored.shapes->points[0];
    EXPECT_NEAR(first.x, 400.0f, 1e-3f);
    EXPECT_NEAR(first.y, 348.0f, 1e-3f);
}

}  // namespace
