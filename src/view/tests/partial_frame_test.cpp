// Partial redraw and present, pixel for pixel: the real runner, painter and view draw a scripted
// run (turning, a resize, zoom steps, a theme switch, a scale change, minimise and restore) into a
// swap chain of software OpenGL buffers that reports their ages and presents only what it is told
// changed, through the Wayland layer's own present (an off-screen picture copied in part into
// buffers a compositor holds) and through the X11 layer's (the changed part copied into the copy
// of what the server shows, and only the pixels that differ from it sent); every presented picture
// must equal the one drawn and presented whole.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "freedesktop/offscreen_target.hpp"
#include "renderer/gl_types.hpp"
#include "renderer/headless/headless_gl.hpp"
#include "runner/runner.hpp"
#include "runner/testing/fake_window_layer.hpp"
#include "view/my_app.hpp"
#include "wayland/buffer_slots.hpp"

namespace runner {
namespace {

using namespace renderer::gl;

constexpr GLenum framebuffer = 0x8D40;   // GL_FRAMEBUFFER
constexpr GLenum renderbuffer = 0x8D41;  // GL_RENDERBUFFER
constexpr GLenum rgba8 = 0x8058;         // GL_RGBA8
constexpr GLenum color0 = 0x8CE0;        // GL_COLOR_ATTACHMENT0

struct Fbo {
    void (*gen_framebuffers)(GLsizei, GLuint*);
    void (*bind_framebuffer)(GLenum, GLuint);
    void (*gen_renderbuffers)(GLsizei, GLuint*);
    void (*bind_renderbuffer)(GLenum, GLuint);
    void (*renderbuffer_storage)(GLenum, GLenum, GLsizei, GLsizei);
    void (*framebuffer_renderbuffer)(GLenum, GLenum, GLenum, GLuint);
    void (*read_pixels)(GLint, GLint, GLsizei, GLsizei, GLenum, GLenum, void*);
    void (*disable)(GLenum);
    void (*clear_color)(GLfloat, GLfloat, GLfloat, GLfloat);
    void (*clear)(GLbitfield);

    bool load(renderer::headless::HeadlessGl& gl) {
        const auto get = [&gl](auto& fn, const char* name) {
            fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(
                renderer::headless::HeadlessGl::load(name, &gl));
            return fn != nullptr;
        };
        return get(gen_framebuffers, "glGenFramebuffers") &&
               get(bind_framebuffer, "glBindFramebuffer") &&
               get(gen_renderbuffers, "glGenRenderbuffers") &&
               get(bind_renderbuffer, "glBindRenderbuffer") &&
               get(renderbuffer_storage, "glRenderbufferStorage") &&
               get(framebuffer_renderbuffer, "glFramebufferRenderbuffer") &&
               get(read_pixels, "glReadPixels") && get(disable, "glDisable") &&
               get(clear_color, "glClearColor") && get(clear, "glClear");
    }
};

// What the test sets and the window reports.
struct Surface {
    PixelSize size{800, 600};
    float scale = 1.0f;
    toolkit::Theme theme = toolkit::Theme::dark;
    bool minimized = false;
};

// A window that shows what it presented, as the window system's screen holds it (RGBA, top-down).
// Everything but the surface and its present is the same for each: the headless context, and the
// window's size, scale, state and theme as the test sets them.
class ScreenWindow : public Window {
  public:
    ScreenWindow(renderer::headless::HeadlessGl& gl, Surface& surface)
        : gl_(gl), surface_(surface) {}

    WindowInfo info() const override {
        WindowInfo i;
        i.client_size = surface_.minimized ? PixelSize{} : surface_.size;
        i.scale_factor = surface_.scale;
        i.minimized = surface_.minimized;
        i.system_theme = surface_.theme;
        return i;
    }
    NativeHandles native_handles() const override { return {}; }
    GlContext gl_context() const override { return {&renderer::headless::HeadlessGl::load, &gl_}; }
    void show_and_activate() override {}
    void request_paint() override {}
    bool thread_has_active_window() const override { return true; }
    IconSizes icon_sizes() const override { return {}; }
    bool set_icon(IconKind, const IconImage&) override { return true; }
    void attach_access_bridge() override {}
    void update_access_tree(const toolkit::AccessTree*) override {}

    virtual const std::vector<std::uint8_t>& screen() const = 0;
    virtual int partial_presents() const = 0;
    // Presents whose buffer held anything but what the screen then showed.
    virtual int stale_buffers() const { return 0; }
    // Presents that sent every pixel (where the window tells).
    virtual int whole_presents() const { return 0; }

  protected:
    renderer::headless::HeadlessGl& gl_;
    Surface& surface_;
};

// A window whose surface is a chain of `buffers` colour buffers, drawn in turn; new buffers hold
// junk. With `partial` off it reports no buffer age and presents whole.
class ChainWindow final : public ScreenWindow {
  public:
    ChainWindow(renderer::headless::HeadlessGl& gl, const Fbo& fbo, Surface& surface, int buffers,
                bool partial)
        : ScreenWindow(gl, surface), fbo_(fbo), count_(buffers), partial_(partial) {
        fbo_.gen_framebuffers(count_, ids_.data());
        fbo_.gen_renderbuffers(count_, colors_.data());
        allocate(surface.size);
    }

    common::Result<void, std::string> make_current() override {
        // The surface follows the window's size, as a window system's does.
        if (!surface_.minimized && !(surface_.size == allocated_)) allocate(surface_.size);
        fbo_.bind_framebuffer(framebuffer, ids_[back_]);
        return {};
    }
    int buffer_age() override {
        if (!partial_ || presented_at_[back_] == 0) return 0;
        return static_cast<int>(presents_ + 1 - presented_at_[back_]);
    }
    common::Result<void, Error> present() override {
        return present_changed({0, 0, static_cast<std::int32_t>(allocated_.width),
                                static_cast<std::int32_t>(allocated_.height)});
    }
    common::Result<void, Error> present_changed(const toolkit::PixelRect& changed) override {
        // One buffer is a copy of what changed into the window, as a sub-buffer copy does; more
        // are swapped, and then the window shows the whole buffer, whatever it was told.
        const toolkit::PixelRect r =
            partial_ && count_ == 1
                ? changed
                : toolkit::PixelRect{0, 0, static_cast<std::int32_t>(allocated_.width),
                                     static_cast<std::int32_t>(allocated_.height)};
        if (!r.empty()) {
            // Rows come bottom-up; the screen is kept top-down.
            std::vector<std::uint8_t> rows(std::size_t(r.x1 - r.x0) * (r.y1 - r.y0) * 4);
            fbo_.bind_framebuffer(framebuffer, ids_[back_]);
            fbo_.read_pixels(r.x0, static_cast<GLint>(allocated_.height) - r.y1, r.x1 - r.x0,
                             r.y1 - r.y0, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
            for (std::int32_t y = r.y0; y < r.y1; ++y) {
                const std::uint8_t* src =
                    rows.data() + std::size_t(r.y1 - 1 - y) * (r.x1 - r.x0) * 4;
                std::copy(src, src + std::size_t(r.x1 - r.x0) * 4,
                          screen_.begin() + (std::size_t(y) * allocated_.width + r.x0) * 4);
            }
            if (r.x1 - r.x0 < static_cast<std::int32_t>(allocated_.width) ||
                r.y1 - r.y0 < static_cast<std::int32_t>(allocated_.height)) {
                ++partial_presents_;
            }
        }
        presented_at_[back_] = ++presents_;
        back_ = (back_ + 1) % count_;
        return {};
    }

    const std::vector<std::uint8_t>& screen() const override { return screen_; }
    int partial_presents() const override { return partial_presents_; }

  private:
    void allocate(PixelSize size) {
        allocated_ = size;
        for (int i = 0; i < count_; ++i) {
            fbo_.bind_renderbuffer(renderbuffer, colors_[i]);
            fbo_.renderbuffer_storage(renderbuffer, rgba8, static_cast<GLsizei>(size.width),
                                      static_cast<GLsizei>(size.height));
            fbo_.bind_framebuffer(framebuffer, ids_[i]);
            fbo_.framebuffer_renderbuffer(framebuffer, color0, renderbuffer, colors_[i]);
            fbo_.disable(GL_SCISSOR_TEST);
            fbo_.clear_color(1.0f, 0.0f, 1.0f, 1.0f);  // junk no frame ever draws
            fbo_.clear(GL_COLOR_BUFFER_BIT);
            presented_at_[i] = 0;
        }
        screen_.assign(std::size_t(size.width) * size.height * 4, 0x55);
    }

    const Fbo& fbo_;
    int count_;
    bool partial_;
    std::array<GLuint, 4> ids_{};
    std::array<GLuint, 4> colors_{};
    std::array<std::uint64_t, 4> presented_at_{};
    std::uint64_t presents_ = 0;
    int back_ = 0;
    PixelSize allocated_;
    std::vector<std::uint8_t> screen_;
    int partial_presents_ = 0;
};

// The Wayland layer's present where EGL cannot name a changed part: frames drawn into an
// off-screen picture, the part each buffer misses copied into it, and a compositor that holds each
// buffer until `held` later ones were given (so up to three are in play) and updates its screen
// only inside the damage it is told. A buffer must hold the whole picture whenever it is given,
// as a compositor may read any of it.
class OffscreenWindow final : public ScreenWindow {
  public:
    OffscreenWindow(renderer::headless::HeadlessGl& gl, Surface& surface, std::size_t held)
        : ScreenWindow(gl, surface),
          held_(held),
          target_(
              freedesktop::OffscreenTarget::create({&renderer::headless::HeadlessGl::load, &gl})),
          size_(surface.size) {}

    bool usable() const { return target_ != nullptr; }
    common::Result<void, std::string> make_current() override {
        // As the Wayland layer does, the EGL window takes the window's size before drawing.
        if (!surface_.minimized) size_ = surface_.size;
        if (!target_->bind(size_)) return common::Unexpected{std::string("no framebuffer")};
        slots_.picture_size(size_);
        return {};
    }
    int buffer_age() override { return target_->age(); }
    common::Result<void, Error> present() override {
        return present_changed(toolkit::PixelRect::everything());
    }
    common::Result<void, Error> present_changed(const toolkit::PixelRect& changed) override {
        target_->drawn();
        slots_.picture_changed(changed);
        const auto pick = slots_.pick();
        if (!pick) return common::Unexpected{Error{ErrorKind::opengl, "every buffer is held"}};
        if (pick->action != wayland::BufferSlots::Action::use) {
            memory_[pick->slot].assign(std::size_t(size_.width) * size_.height * 4, 0x55);
            sizes_[pick->slot] = size_;
            slots_.created(pick->slot);
        }
        const wayland::BufferSlots::Fill fill = slots_.fill(pick->slot);
        const freedesktop::PixelMemory to{memory_[pick->slot].data(), std::size_t(size_.width) * 4,
                                          size_};
        target_->copy(fill.copy, to);
        show(pick->slot, fill.damage);
        given_.push_back(pick->slot);
        if (given_.size() > held_) {
            slots_.released(given_.front());
            given_.erase(given_.begin());
        }
        return {};
    }

    const std::vector<std::uint8_t>& screen() const override { return screen_; }
    int partial_presents() const override { return partial_presents_; }
    int stale_buffers() const override { return stale_buffers_; }

  private:
    // The compositor takes the buffer: a new size shows it whole, else only the damage changes.
    void show(std::size_t slot, const toolkit::PixelRect& damage) {
        const PixelSize size = sizes_[slot];
        const std::vector<std::uint8_t>& buffer = memory_[slot];
        const bool resized = !(size == screen_size_);
        if (resized) {
            screen_size_ = size;
            screen_.assign(std::size_t(size.width) * size.height * 4, 0x55);
        }
        const toolkit::PixelRect all{0, 0, static_cast<std::int32_t>(size.width),
                                     static_cast<std::int32_t>(size.height)};
        const toolkit::PixelRect r = resized ? all : damage.intersect(all);
        if (!r.empty() && !(r == all)) ++partial_presents_;
        for (std::int32_t y = r.y0; y < r.y1; ++y) {
            for (std::int32_t x = r.x0; x < r.x1; ++x) {
                const std::size_t p = (std::size_t(y) * size.width + x) * 4;
                screen_[p] = buffer[p + 2];  // XRGB8888: blue in the low byte
                screen_[p + 1] = buffer[p + 1];
                screen_[p + 2] = buffer[p];
                screen_[p + 3] = 0xFF;
            }
        }
        // Everything the buffer holds is what the screen shows.
        for (std::size_t p = 0; p < buffer.size(); p += 4) {
            if (buffer[p] != screen_[p + 2] || buffer[p + 1] != screen_[p + 1] ||
                buffer[p + 2] != screen_[p]) {
                ++stale_buffers_;
                break;
            }
        }
    }

    std::size_t held_;
    std::unique_ptr<freedesktop::OffscreenTarget> target_;
    PixelSize size_;
    wayland::BufferSlots slots_;
    std::array<std::vector<std::uint8_t>, wayland::BufferSlots::most> memory_;
    std::array<PixelSize, wayland::BufferSlots::most> sizes_{};
    std::vector<std::size_t> given_;
    PixelSize screen_size_;
    std::vector<std::uint8_t> screen_;
    int partial_presents_ = 0;
    int stale_buffers_ = 0;
};

// The X11 layer's present where EGL would send whole frames: frames drawn into an off-screen
// picture, the changed part copied into the copy of what the server shows, which names the pixels
// that differ from it; only their bounds reach the server's window. A new size makes a new copy,
// sent whole.
class ImageWindow final : public ScreenWindow {
  public:
    ImageWindow(renderer::headless::HeadlessGl& gl, Surface& surface)
        : ScreenWindow(gl, surface),
          target_(
              freedesktop::OffscreenTarget::create({&renderer::headless::HeadlessGl::load, &gl})),
          size_(surface.size) {}

    bool usable() const { return target_ != nullptr; }
    common::Result<void, std::string> make_current() override {
        if (!surface_.minimized) size_ = surface_.size;
        if (!target_->bind(size_)) return common::Unexpected{std::string("no framebuffer")};
        return {};
    }
    int buffer_age() override { return target_->age(); }
    common::Result<void, Error> present() override {
        return present_changed(toolkit::PixelRect::everything());
    }
    common::Result<void, Error> present_changed(const toolkit::PixelRect& changed) override {
        target_->drawn();
        const toolkit::PixelRect all{0, 0, static_cast<std::int32_t>(size_.width),
                                     static_cast<std::int32_t>(size_.height)};
        const bool fresh = !(copy_size_ == size_);
        if (fresh) {
            copy_.assign(std::size_t(size_.width) * size_.height * 4, 0x55);
            screen_.assign(copy_.size(), 0x55);
            copy_size_ = size_;
        }
        const toolkit::PixelRect differing = target_->copy(
            fresh ? all : changed, {copy_.data(), std::size_t(size_.width) * 4, size_});
        const toolkit::PixelRect sent = fresh ? all : differing;
        if (sent == all) {
            ++whole_presents_;
        } else if (!sent.empty()) {
            ++partial_presents_;
        }
        for (std::int32_t y = sent.y0; y < sent.y1; ++y) {
            for (std::int32_t x = sent.x0; x < sent.x1; ++x) {
                const std::size_t p = (std::size_t(y) * size_.width + x) * 4;
                screen_[p] = copy_[p + 2];  // the server's pixels: blue in the low byte
                screen_[p + 1] = copy_[p + 1];
                screen_[p + 2] = copy_[p];
                screen_[p + 3] = 0xFF;
            }
        }
        return {};
    }

    const std::vector<std::uint8_t>& screen() const override { return screen_; }
    int partial_presents() const override { return partial_presents_; }
    int whole_presents() const override { return whole_presents_; }

  private:
    std::unique_ptr<freedesktop::OffscreenTarget> target_;
    PixelSize size_;
    PixelSize copy_size_;
    std::vector<std::uint8_t> copy_;
    std::vector<std::uint8_t> screen_;
    int partial_presents_ = 0;
    int whole_presents_ = 0;
};

toolkit::KeyEvent ctrl(char32_t character) {
    toolkit::KeyEvent k;
    k.character = character;
    k.modifiers.ctrl = true;
    return k;
}

using MakeWindow = std::function<std::unique_ptr<ScreenWindow>(Surface&)>;

// The script: each step changes something (or nothing) and draws the frames that follow.
struct Counts {
    int partial_presents = 0;
    int stale_buffers = 0;
    int whole_presents = 0;
};

std::vector<std::vector<std::uint8_t>> play(const MakeWindow& make, Counts* counts) {
    testing::FakeWindowLayer layer;
    Surface surface;
    ScreenWindow* window = nullptr;
    layer.make_window = [&] {
        auto w = make(surface);
        window = w.get();
        return std::unique_ptr<Window>(std::move(w));
    };
    AppFactory factory = [](const CreationContext&) -> AppResult {
        return std::unique_ptr<App>(std::make_unique<view::MyApp>());
    };
    RunnerServices services;
    services.icon = nullptr;
    Runner runner(layer, "Velomire", Settings{}, std::move(factory), services);

    std::vector<std::vector<std::uint8_t>> pictures;
    const auto frames = [&](int n) {
        for (int i = 0; i < n; ++i) {
            // Long enough steps that the arc of two or three frames ago lies elsewhere.
            layer.clock += std::chrono::milliseconds(130);
            runner.redraw_requested();
            // While minimised nothing is shown: what a present leaves then is anyone's guess.
            if (!surface.minimized) pictures.push_back(window->screen());
        }
    };
    runner.resumed();
    EXPECT_FALSE(runner.exit_requested())
        << (runner.result() ? "" : runner.result().error().details);
    pictures.push_back(window->screen());
    frames(6);  // turning
    surface.size = {640, 520};
    runner.resized(surface.size);
    frames(4);
    runner.key(ctrl(U'+'));  // zoom in: asked in one frame, in force the next
    frames(4);
    surface.theme = toolkit::Theme::light;
    runner.window_info_changed();
    frames(4);
    surface.scale = 1.5f;
    runner.window_info_changed();
    frames(4);
    surface.minimized = true;
    runner.resized({0, 0});
    frames(3);
    surface.minimized = false;
    runner.resized(surface.size);
    frames(5);
    runner.key(ctrl(U'-'));
    frames(3);

    if (counts) {
        *counts = {window->partial_presents(), window->stale_buffers(), window->whole_presents()};
    }
    runner.loop_exiting();
    return pictures;
}

// Every picture the same, frame by frame, to the byte.
void expect_same_pictures(const std::vector<std::vector<std::uint8_t>>& shown,
                          const std::vector<std::vector<std::uint8_t>>& expected) {
    ASSERT_EQ(shown.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        ASSERT_EQ(shown[i].size(), expected[i].size()) << "frame " << i;
        std::size_t differing = 0;
        for (std::size_t p = 0; p < expected[i].size(); ++p)
            differing += shown[i][p] != expected[i][p];
        EXPECT_EQ(differing, 0u) << "frame " << i;
    }
}

TEST(PartialFrames, EveryPresentedPictureEqualsTheWholeFrame) {
    auto gl = renderer::headless::HeadlessGl::create(renderer::headless::Api::desktop, 16, 16);
    if (!gl) GTEST_SKIP() << "no headless OpenGL: " << gl.error();
    Fbo fbo;
    ASSERT_TRUE(fbo.load(**gl));

    const auto chain = [&](int buffers, bool partial) {
        return [&gl, &fbo, buffers, partial](Surface& surface) {
            return std::unique_ptr<ScreenWindow>(
                std::make_unique<ChainWindow>(**gl, fbo, surface, buffers, partial));
        };
    };
    const auto whole = play(chain(2, false), nullptr);
    for (const int buffers : {1, 2, 3}) {
        SCOPED_TRACE(std::to_string(buffers) + " buffers");
        Counts counts;
        const auto partial = play(chain(buffers, true), &counts);
        expect_same_pictures(partial, whole);
        // Most frames only turn the spinner: with one buffer they are copied in part.
        if (buffers == 1) {
            EXPECT_GE(counts.partial_presents, 20);
        }
    }

    // The Wayland layer's own buffers, the compositor holding one or two of them at a time. Its
    // buffers carry no alpha.
    auto opaque = whole;
    for (auto& picture : opaque)
        for (std::size_t p = 3; p < picture.size(); p += 4)
            picture[p] = 0xFF;
    for (const std::size_t held : {1u, 2u}) {
        SCOPED_TRACE("compositor holds " + std::to_string(held));
        bool usable = true;
        Counts counts;
        const auto shown = play(
            [&](Surface& surface) {
                auto w = std::make_unique<OffscreenWindow>(**gl, surface, held);
                usable = w->usable();
                return std::unique_ptr<ScreenWindow>(std::move(w));
            },
            &counts);
        ASSERT_TRUE(usable);
        expect_same_pictures(shown, opaque);
        EXPECT_GE(counts.partial_presents, 20);
        EXPECT_EQ(counts.stale_buffers, 0);
    }

    // The X11 layer's own present, which sends only the pixels that differ from what the server
    // shows.
    bool usable = true;
    Counts counts;
    const auto shown = play(
        [&](Surface& surface) {
            auto w = std::make_unique<ImageWindow>(**gl, surface);
            usable = w->usable();
            return std::unique_ptr<ScreenWindow>(std::move(w));
        },
        &counts);
    ASSERT_TRUE(usable);
    expect_same_pictures(shown, opaque);
    // Only the first frame, the new size and the theme switch change every pixel: a zoom, a new
    // scale or a restore redraws everything, but only the spinner differs.
    EXPECT_EQ(counts.whole_presents, 3);
    EXPECT_GE(counts.partial_presents, 25);
}

}  // namespace
}  // namespace runner
