// Once buffers have grown, the runner's part of a frame allocates nothing: input, repaint
// scheduling, the frame steps. Every allocation in this executable is counted through the
// replaceable global operator new, so the fakes here are quiet ones that allocate nothing either.
#include <gtest/gtest.h>

#include "common/testing/allocation_counter.hpp"

#include <array>
#include <mutex>

#include "runner/runner.hpp"

namespace runner {
namespace {

class QuietWindow final : public Window {
  public:
    int paint_requests = 0;
    WindowInfo info() const override { return {{800, 600}, 1.0, false, false, true, {}}; }
    NativeHandles native_handles() const override { return {}; }
    GlContext gl_context() const override { return {}; }
    void show_and_activate() override {}
    common::Result<void, std::string> make_current() override { return {}; }
    common::Result<void, Error> present() override { return {}; }
    void resize_surface(PixelSize) override {}
    void request_paint() override { ++paint_requests; }
    bool thread_has_active_window() const override { return true; }
    IconSizes icon_sizes() const override { return {}; }
    bool set_icon(IconKind, std::span<const std::uint8_t>) override { return true; }
    void attach_access_bridge() override {}
    void update_access_tree(const toolkit::AccessTree*) override {}
};

class QuietLayer final : public WindowLayer {
  public:
    QuietWindow* window = nullptr;
    Clock::time_point clock{std::chrono::hours(1)};

    common::Result<std::unique_ptr<Window>, Error> create_window(const WindowAttributes&,
                                                                 EventHandler&) override {
        auto w = std::make_unique<QuietWindow>();
        window = w.get();
        std::unique_ptr<Window> result = std::move(w);
        return result;
    }
    void post_repaint(const toolkit::RepaintRequest& r) override {
        std::lock_guard lock(mutex_);
        if (count_ < posted_.size()) posted_[count_++] = r;
    }
    void sleep(std::chrono::milliseconds) override {}
    Clock::time_point now() const override { return clock; }

    // One turn of the loop, as the platform's would run it.
    void turn(EventHandler& handler) {
        std::array<toolkit::RepaintRequest, 8> taken;
        std::size_t n = 0;
        {
            std::lock_guard lock(mutex_);
            n = count_;
            std::copy_n(posted_.begin(), n, taken.begin());
            count_ = 0;
        }
        for (std::size_t i = 0; i < n; ++i)
            handler.repaint_requested(taken[i]);
        const int before = window->paint_requests;
        (void)handler.about_to_wait();
        if (window->paint_requests != before) handler.redraw_requested();
        clock += std::chrono::milliseconds(16);
    }

  private:
    std::mutex mutex_;
    std::array<toolkit::RepaintRequest, 8> posted_{};
    std::size_t count_ = 0;
};

class QuietPainter final : public SurfacePainter {
  public:
    void clear(const toolkit::Rgba&, PixelSize) override {}
    void paint(const toolkit::Meshes&, PixelSize) override {}
    void destroy() override {}
};

class SpinningApp final : public App {
  public:
    int frames = 0;
    void update(toolkit::Context& ctx, Frame&) override {
        ++frames;
        ctx.request_repaint();
    }
};

TEST(FrameAllocation, NoneInTheRunnerOnceBuffersHaveGrown) {
    QuietLayer layer;
    SpinningApp* app = nullptr;
    AppFactory factory = [&app](const CreationContext&) -> AppResult {
        auto a = std::make_unique<SpinningApp>();
        app = a.get();
        std::unique_ptr<App> result = std::move(a);
        return result;
    };
    RunnerServices services{[](const GlContext&, bool) -> PainterResult {
                                std::unique_ptr<SurfacePainter> p =
                                    std::make_unique<QuietPainter>();
                                return p;
                            },
                            nullptr};
    Runner r(layer, "Velomire", Settings{}, std::move(factory), services);
    r.resumed();
    ASSERT_NE(app, nullptr);

    toolkit::KeyEvent key;
    key.key = toolkit::Key::other;
    const auto frame_with_input = [&] {
        r.key(key);
        r.focus_changed(true);
        layer.turn(r);
    };
    for (int i = 0; i < 5; ++i)
        frame_with_input();  // warm-up: buffers grow here

    const int frames_before = app->frames;
    const long before = common::testing::allocation_count.load();
    for (int i = 0; i < 500; ++i)
        frame_with_input();
    EXPECT_EQ(common::testing::allocation_count.load() - before, 0);
    EXPECT_EQ(app->frames - frames_before, 500);
}

}  // namespace
}  // namespace runner
