// The painter on real (software) OpenGL: exact colours, clip rectangles, the solid-rectangle path,
// blending and dithering, on every context kind the painter may meet.
#include <gtest/gtest.h>

#include <cmath>

#include "gl_context.hpp"
#include "image.hpp"
#include "toolkit/mesh.hpp"

namespace renderer::testing {
namespace {

using toolkit::Color32;
using toolkit::DrawCommand;
using toolkit::Meshes;

constexpr Color32 panel{27, 27, 27, 255};
constexpr Color32 white{255, 255, 255, 255};
constexpr Color32 light{248, 248, 248, 255};
constexpr Color32 half_red{128, 0, 0, 128};  // premultiplied

void add_quad(Meshes& m, float x0, float y0, float x1, float y1, Color32 left, Color32 right) {
    const auto base = static_cast<std::uint32_t>(m.vertices.size());
    m.vertices.push_back({{x0, y0}, left});
    m.vertices.push_back({{x1, y0}, right});
    m.vertices.push_back({{x1, y1}, right});
    m.vertices.push_back({{x0, y1}, left});
    m.indices.insert(m.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

DrawCommand triangles(const Meshes& m, std::uint32_t first, toolkit::Rect clip) {
    DrawCommand c;
    c.clip = clip;
    c.first_index = first;
    c.index_count = static_cast<std::uint32_t>(m.indices.size()) - first;
    return c;
}

class PainterOnContext : public ::testing::TestWithParam<ContextKind> {
  protected:
    static constexpr std::uint32_t width = 96;
    static constexpr std::uint32_t height = 64;

    void SetUp() override {
        auto gl = make_context(GetParam(), width, height);
        if (!gl) GTEST_SKIP() << "no headless OpenGL here: " << gl.error();
        gl_ = std::move(*gl);
    }

    std::unique_ptr<MeshPainter> painter(MeshPainterOptions options = {}) {
        auto p = make_painter(GetParam(), *gl_, options);
        EXPECT_TRUE(p.ok()) << (p.ok() ? "" : p.error());
        return p.ok() ? std::move(*p) : nullptr;
    }

    Image pixels() const { return {width, height, gl_->read_pixels()}; }

    std::unique_ptr<headless::HeadlessGl> gl_;
};

// At 2 pixels per point: a panel over everything, a white block far along the vertex list (so
// 16-bit contexts must split the draw), a light block by the scissored-clear path, and a
// half-transparent red over the lower-right corner through a clip rectangle.
TEST_P(PainterOnContext, ExactColoursClipsAndBlending) {
    auto p = painter();
    ASSERT_TRUE(p);
    Meshes m;
    m.pixels_per_point = 2.0f;
    add_quad(m, 0, 0, 48, 32, panel, panel);
    m.vertices.resize(70000, {{0, 0}, Color32{}});
    add_quad(m, 4, 4, 20, 28, white, white);
    m.commands.push_back(triangles(m, 0, toolkit::Rect::everything()));
    DrawCommand solid;
    solid.kind = DrawCommand::Kind::solid_rect;
    solid.solid = {60, 8, 90, 40, light};
    m.commands.push_back(solid);
    const auto first = static_cast<std::uint32_t>(m.indices.size());
    add_quad(m, 0, 0, 48, 32, half_red, half_red);
    m.commands.push_back(triangles(m, first, {{24, 20}, {48, 32}}));

    p->clear(toolkit::default_clear_color(), width, height);
    p->paint(m, width, height);
    const Image img = pixels();
    p->destroy();

    int blended = 0;
    for (std::uint32_t y = 0; y < height; ++y) {
        for (std::uint32_t x = 0; x < width; ++x) {
            const Color32 got = img.at(x, y);
            SCOPED_TRACE(::testing::Message() << "pixel " << x << "," << y);
            if (x >= 48 && y >= 40) {
                // 128 + 27 x (1 - 128/255) = 141.45 and 27 x (1 - 128/255) = 13.45: the dither
                // picks the step below or above.
                EXPECT_TRUE(got.r == 141 || got.r == 142) << int{got.r};
                EXPECT_TRUE(got.g == 13 || got.g == 14) << int{got.g};
                EXPECT_EQ(got.a, 255);
                ++blended;
            } else if (x >= 8 && x < 40 && y >= 8 && y < 56) {
                ASSERT_EQ(got, white);
            } else if (x >= 60 && x < 90 && y >= 8 && y < 40) {
                ASSERT_EQ(got, light);
            } else {
                ASSERT_EQ(got, panel);
            }
        }
    }
    EXPECT_EQ(blended, 48 * 24);
}

// A horizontal ramp, opaque, so only the shader's output is stored. With dithering, every pixel
// is the interpolated value plus that pixel's noise (lower-left origin), rounded; values too
// close to a rounding boundary are skipped, as the last bit of float arithmetic may go either way
// there. Without it, no pixel depends on its row.
TEST_P(PainterOnContext, DitheringAddsThePixelsNoiseAndNothingElse) {
    const auto ramp = [&](bool dithering) {
        auto p = painter({dithering});
        EXPECT_TRUE(p);
        if (!p) return Image{};
        Meshes m;
        add_quad(m, 0, 0, float{width}, float{height}, {0, 0, 0, 255}, {24, 48, 96, 255});
        m.commands.push_back(triangles(m, 0, toolkit::Rect::everything()));
        p->clear({0, 0, 0, 1}, width, height);
        p->paint(m, width, height);
        p->destroy();
        return pixels();
    };

    const Image dithered = ramp(true);
    ASSERT_EQ(dithered.rgba.size(), std::size_t{width} * height * 4);
    int checked = 0;
    int moved = 0;
    for (std::uint32_t y = 0; y < height; ++y) {
        for (std::uint32_t x = 0; x < width; ++x) {
            const double f = (x + 0.5) / width;
            const double n = (dither_noise(x, y, height) - 0.5) * 0.95;
            const Color32 got = dithered.at(x, y);
            const double plain[] = {24 * f, 48 * f, 96 * f};
            const std::uint8_t channels[] = {got.r, got.g, got.b};
            for (int c = 0; c < 3; ++c) {
                const double v = plain[c] + n;
                if (std::abs(v - std::floor(v) - 0.5) < 0.02) continue;
                ASSERT_EQ(int{channels[c]}, std::lround(v < 0 ? 0 : v))
                    << "pixel " << x << "," << y << " channel " << c;
                ++checked;
                moved += std::lround(v) != std::lround(plain[c]);
            }
            ASSERT_EQ(got.a, 255);
        }
    }
    EXPECT_GT(checked, 3 * width * height * 9 / 10);
    EXPECT_GT(moved, 0);

    const Image plain = ramp(false);
    ASSERT_EQ(plain.rgba.size(), std::size_t{width} * height * 4);
    for (std::uint32_t y = 1; y < height; ++y) {
        for (std::uint32_t x = 0; x < width; ++x) {
            ASSERT_EQ(plain.at(x, y), plain.at(x, 0)) << "pixel " << x << "," << y;
        }
    }
}

// The clear fills everything whatever scissor a previous paint left behind.
TEST_P(PainterOnContext, ClearIgnoresClipRectangles) {
    auto p = painter();
    ASSERT_TRUE(p);
    Meshes m;
    add_quad(m, 0, 0, 10, 10, white, white);
    m.commands.push_back(triangles(m, 0, {{0, 0}, {10, 10}}));
    p->paint(m, width, height);
    p->clear(toolkit::default_clear_color(), width, height);
    const Image img = pixels();
    p->destroy();
    for (std::uint32_t y = 0; y < height; ++y) {
        for (std::uint32_t x = 0; x < width; ++x) {
            ASSERT_EQ(img.at(x, y), (Color32{9, 9, 9, 180})) << "pixel " << x << "," << y;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Contexts, PainterOnContext, ::testing::ValuesIn(context_kinds),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

}  // namespace
}  // namespace renderer::testing
