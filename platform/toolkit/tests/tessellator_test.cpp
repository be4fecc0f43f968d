// Triangles at pixels-per-point: one-pixel transparent fringes, and the solid-rectangle fast path.
#include <gtest/gtest.h>

#include <cmath>

#include "toolkit/tessellator.hpp"

namespace toolkit {
namespace {

constexpr Color32 grey{27, 27, 27, 255};
constexpr Color32 white{255, 255, 255, 255};

PaintList rect_list(Rect r, Rect clip, Color32 c) {
    PaintList list;
    Shape s;
    s.kind = Shape::Kind::rect_filled;
    s.rect = r;
    s.fill = c;
    list.shapes.push_back({clip, s});
    return list;
}

PaintList line_list(std::vector<Vec2> pts, float width, Color32 c) {
    PaintList list;
    Shape s;
    s.kind = Shape::Kind::polyline;
    s.stroke = {width, c};
    s.first_point = 0;
    s.point_count = static_cast<std::uint32_t>(pts.size());
    list.points = pts;
    list.shapes.push_back({Rect::everything(), s});
    return list;
}

// Every vertex is either the shape's colour or fully transparent (all four channels zero).
void expect_core_or_clear(const Meshes& m, Color32 core) {
    for (const Vertex& v : m.vertices) {
        EXPECT_TRUE(v.color == core || v.color == (Color32{0, 0, 0, 0}))
            << int(v.color.r) << "," << int(v.color.a);
    }
}

TEST(Tessellator, PixelAlignedOpaqueRectBecomesASolidRectClippedToWholePixels) {
    Meshes m;
    // 533.33 x 400 points at 1.5 pixels per point is 800 x 600 pixels.
    const float w = 800 / 1.5f, h = 600 / 1.5f;
    tessellate(rect_list({{0, 0}, {w, h}}, {{0, 0}, {w, h}}, grey), 1.5f, m);
    ASSERT_EQ(m.commands.size(), 1u);
    EXPECT_EQ(m.commands[0].kind, DrawCommand::Kind::solid_rect);
    const SolidPixelRect& s = m.commands[0].solid;
    EXPECT_EQ(s.x0, 0);
    EXPECT_EQ(s.y0, 0);
    EXPECT_EQ(s.x1, 800);
    EXPECT_EQ(s.y1, 600);
    EXPECT_EQ(s.color, grey);
    EXPECT_TRUE(m.vertices.empty());

    // A clip that cuts through a pixel is rounded outwards, as a scissor would be.
    tessellate(rect_list({{-10, -10}, {110, 110}}, {{0.4f, 0.4f}, {50.2f, 60.6f}}, grey), 1.0f, m);
    ASSERT_EQ(m.commands.size(), 1u);
    EXPECT_EQ(m.commands[0].solid.x0, 0);
    EXPECT_EQ(m.commands[0].solid.x1, 51);
    EXPECT_EQ(m.commands[0].solid.y1, 61);
}

TEST(Tessellator, OtherRectsGetAHalfPixelFringeEachSide) {
    Meshes m;
    const Color32 translucent{100, 100, 100, 128};
    tessellate(rect_list({{10.25f, 10}, {20, 20}}, Rect::everything(), grey), 2.0f, m);
    tessellate(rect_list({{10, 10}, {20, 20}}, Rect::everything(), translucent), 2.0f, m);
    ASSERT_EQ(m.commands.size(), 1u);
    EXPECT_EQ(m.commands[0].kind, DrawCommand::Kind::triangles);
    EXPECT_EQ(m.commands[0].index_count, 30u);
    expect_core_or_clear(m, translucent);
    // Half a physical pixel is a quarter point at 2 pixels per point.
    EXPECT_EQ(m.vertices[0].pos, (Vec2{10.25f, 10.25f}));
    EXPECT_EQ(m.vertices[4].pos, (Vec2{9.75f, 9.75f}));
}

TEST(Tessellator, ThickLineHasCoreWidthMinusOnePixelAndFringesOnePixelOut) {
    Meshes m;
    const float ppp = 1.5f;
    tessellate(line_list({{0, 0}, {10, 0}, {20, 0}}, 3.0f, white), ppp, m);
    ASSERT_EQ(m.vertices.size(), 12u);
    expect_core_or_clear(m, white);
    const Vertex* mid = &m.vertices[4];  // across the middle point: fringe, core, core, fringe
    EXPECT_FLOAT_EQ(mid[1].pos.y - mid[2].pos.y, -(3.0f - 1.0f / ppp));
    EXPECT_FLOAT_EQ(mid[0].pos.y - mid[3].pos.y, -(3.0f + 1.0f / ppp));
    EXPECT_EQ(mid[0].color, (Color32{0, 0, 0, 0}));
    EXPECT_EQ(mid[1].color, white);
    // The ends are faded too: the fringe reaches half a pixel past each end point.
    EXPECT_FLOAT_EQ(m.vertices[0].pos.x, -0.5f / ppp);
    EXPECT_FLOAT_EQ(m.vertices[1].pos.x, 0.5f / ppp);
    EXPECT_EQ(m.indices.size(), 2u * 18u + 12u);
}

TEST(Tessellator, HairlineFadesTheColourByItsWidthInPixels) {
    Meshes m;
    tessellate(line_list({{0, 0}, {10, 0}}, 3.0f, white), 0.2f, m);  // 0.6 pixels wide
    ASSERT_EQ(m.vertices.size(), 6u);
    EXPECT_EQ(m.vertices[1].color, (Color32{153, 153, 153, 153}));
    EXPECT_EQ(m.vertices[0].color, (Color32{0, 0, 0, 0}));
}

TEST(Tessellator, CoincidentPointsDrawNothingVisibleAndDoNotProduceNaN) {
    Meshes m;
    tessellate(line_list(std::vector<Vec2>(20, Vec2{448, 300}), 3.0f, white), 1.0f, m);
    for (const Vertex& v : m.vertices) {
        EXPECT_FALSE(std::isnan(v.pos.x) || std::isnan(v.pos.y));
    }
}

TEST(Tessellator, ShapesOutsideTheirClipOrInvisibleAreSkipped) {
    Meshes m;
    tessellate(rect_list({{0, 0}, {10, 10}}, {{20, 20}, {30, 30}}, grey), 1.0f, m);
    EXPECT_TRUE(m.commands.empty());
    tessellate(rect_list({{0, 0}, {10, 10}}, Rect::everything(), Color32{}), 1.0f, m);
    EXPECT_TRUE(m.commands.empty());
}

}  // namespace
}  // namespace toolkit
