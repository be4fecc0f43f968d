// The off-screen picture copied into memory a display server reads, on Mesa's software OpenGL:
// the pixels arrive in its byte order and rows, and the copy says which of them changed, so that
// a present can send only those.
#include "freedesktop/offscreen_target.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "renderer/gl_types.hpp"
#include "renderer/headless/headless_gl.hpp"

namespace freedesktop {
namespace {

using namespace renderer::gl;
using toolkit::PixelRect;

struct Paint {
    void (*enable)(GLenum) = nullptr;
    void (*disable)(GLenum) = nullptr;
    void (*scissor)(GLint, GLint, GLsizei, GLsizei) = nullptr;
    void (*clear_color)(GLfloat, GLfloat, GLfloat, GLfloat) = nullptr;
    void (*clear)(GLbitfield) = nullptr;

    // Fills `r` (top-left origin) of a picture `height` pixels high with one colour.
    void fill(const PixelRect& r, std::uint32_t height, float red, float green, float blue) const {
        enable(GL_SCISSOR_TEST);
        scissor(r.x0, static_cast<GLint>(height) - r.y1, r.x1 - r.x0, r.y1 - r.y0);
        clear_color(red, green, blue, 1.0f);
        clear(GL_COLOR_BUFFER_BIT);
        disable(GL_SCISSOR_TEST);
    }
};

TEST(OffscreenTarget, CopiesInTheServersLayoutAndNamesWhatChanged) {
    auto gl = renderer::headless::HeadlessGl::create(renderer::headless::Api::desktop, 16, 16);
    if (!gl) GTEST_SKIP() << "no headless OpenGL: " << gl.error();
    const runner::GlContext context{&renderer::headless::HeadlessGl::load, gl->get()};
    Paint paint;
    const auto get = [&](auto& fn, const char* name) {
        fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(context.proc_address(name));
        ASSERT_NE(fn, nullptr) << name;
    };
    get(paint.enable, "glEnable");
    get(paint.disable, "glDisable");
    get(paint.scissor, "glScissor");
    get(paint.clear_color, "glClearColor");
    get(paint.clear, "glClear");

    auto target = OffscreenTarget::create(context);
    ASSERT_NE(target, nullptr);
    const runner::PixelSize size{64, 48};
    ASSERT_TRUE(target->bind(size));
    paint.fill({0, 0, 64, 48}, 48, 0.0f, 0.0f, 0.0f);
    paint.fill({10, 5, 20, 9}, 48, 1.0f, 0.0f, 0.0f);

    std::vector<std::uint8_t> memory(64 * 48 * 4, 0);
    const PixelMemory to{memory.data(), 64 * 4, size};
    const auto pixel = [&](int x, int y) {
        const std::uint8_t* p = memory.data() + (std::size_t(y) * 64 + x) * 4;
        return std::vector<int>{p[0], p[1], p[2], p[3]};
    };
    // Into memory of zeros: every pixel changes, for the pad byte is set.
    EXPECT_EQ(target->copy(PixelRect::everything(), to), (PixelRect{0, 0, 64, 48}));
    EXPECT_EQ(pixel(10, 5), (std::vector<int>{0, 0, 255, 255}));  // blue, green, red, pad
    EXPECT_EQ(pixel(19, 8), (std::vector<int>{0, 0, 255, 255}));
    EXPECT_EQ(pixel(20, 8), (std::vector<int>{0, 0, 0, 255}));
    EXPECT_EQ(pixel(10, 9), (std::vector<int>{0, 0, 0, 255}));

    // The same picture again: nothing changed, however much is copied.
    EXPECT_TRUE(target->copy(PixelRect::everything(), to).empty());

    // Redrawn whole, as after a zoom, with only a part that differs: that part alone.
    paint.fill({0, 0, 64, 48}, 48, 0.0f, 0.0f, 0.0f);
    paint.fill({10, 5, 20, 9}, 48, 1.0f, 0.0f, 0.0f);
    paint.fill({30, 40, 33, 41}, 48, 0.0f, 0.0f, 1.0f);
    paint.fill({41, 20, 42, 21}, 48, 0.0f, 1.0f, 0.0f);
    EXPECT_EQ(target->copy(PixelRect::everything(), to), (PixelRect{30, 20, 42, 41}));
    EXPECT_EQ(pixel(41, 20), (std::vector<int>{0, 255, 0, 255}));
    EXPECT_EQ(pixel(30, 40), (std::vector<int>{255, 0, 0, 255}));

    // Only what is asked for is copied and compared: a change outside it stays unnamed.
    paint.fill({0, 0, 4, 4}, 48, 1.0f, 1.0f, 1.0f);
    paint.fill({50, 30, 52, 31}, 48, 1.0f, 1.0f, 1.0f);
    EXPECT_EQ(target->copy({40, 25, 60, 45}, to), (PixelRect{50, 30, 52, 31}));
    EXPECT_EQ(pixel(0, 0), (std::vector<int>{0, 0, 0, 255}));

    // Memory smaller than the picture takes what fits.
    std::vector<std::uint8_t> small(8 * 8 * 4, 0);
    EXPECT_EQ(target->copy(PixelRect::everything(), {small.data(), 8 * 4, {8, 8}}),
              (PixelRect{0, 0, 8, 8}));
}

}  // namespace
}  // namespace freedesktop
