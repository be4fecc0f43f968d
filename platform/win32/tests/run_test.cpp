// The whole Windows stack in one process: the event loop, the real window, OpenGL and painter,
// the runner's frame rules, with a small application that watches from inside its frames.
#include <gtest/gtest.h>

#include <windows.h>

#include "runner/runner.hpp"
#include "win32/event_loop.hpp"

namespace {

struct Seen {
    int frames = 0;
    std::vector<bool> visible_during_frame;
    std::vector<bool> big_icon, small_icon;
    bool exit_hook = false;
    int client_w = 0, client_h = 0;
};

class WatchingApp final : public runner::App {
  public:
    explicit WatchingApp(Seen& seen) : seen_(seen) {}
    void update(toolkit::Context& ctx, runner::Frame& frame) override {
        HWND hwnd = static_cast<HWND>(frame.native_handles().window);
        ++seen_.frames;
        seen_.visible_during_frame.push_back(IsWindowVisible(hwnd) != FALSE);
        seen_.big_icon.push_back(SendMessageW(hwnd, WM_GETICON, ICON_BIG, 0) != 0);
        seen_.small_icon.push_back(SendMessageW(hwnd, WM_GETICON, ICON_SMALL, 0) != 0);
        RECT r{};
        GetClientRect(hwnd, &r);
        seen_.client_w = r.right;
        seen_.client_h = r.bottom;
        if (seen_.frames == 4) PostMessageW(hwnd, WM_CLOSE, 0, 0);
        ctx.request_repaint();
    }
    void on_exit(const runner::GlContext* gl) override { seen_.exit_hook = gl != nullptr; }

  private:
    Seen& seen_;
};

TEST(Run, ShowsAfterTheFirstFrameSetsTheIconOnceActiveAndClosesAfterOneMoreFrame) {
    auto loop = win32::EventLoop::instance();
    ASSERT_TRUE(loop);
    Seen seen;
    runner::Runner r(**loop, "Velomire", runner::Settings{},
                     [&](const runner::CreationContext&) -> runner::AppResult {
                         std::unique_ptr<runner::App> app = std::make_unique<WatchingApp>(seen);
                         return app;
                     });
    ASSERT_TRUE((*loop)->run(r));
    ASSERT_TRUE(r.result()) << r.result().error().details;

    // Frame 4 asked to close; frame 5 carried the close request and ended the loop.
    EXPECT_EQ(seen.frames, 5);
    ASSERT_GE(seen.visible_during_frame.size(), 2u);
    EXPECT_FALSE(seen.visible_during_frame[0]);  // drawn while hidden
    EXPECT_TRUE(seen.visible_during_frame[1]);
    // The icon step runs before the callback: frame 1 finds no active window, frame 2 sets it.
    EXPECT_FALSE(seen.big_icon[0]);
    EXPECT_TRUE(seen.big_icon[1]);
    EXPECT_TRUE(seen.small_icon[1]);
    EXPECT_EQ(r.icon_state(), runner::IconState::set);
    EXPECT_EQ(seen.client_w, 800);
    EXPECT_EQ(seen.client_h, 600);
    EXPECT_TRUE(seen.exit_hook);
    EXPECT_EQ(FindWindowW(L"VelomireWindow", nullptr), nullptr);
}

TEST(Run, RefusesToRunWhileAlreadyRunning) {
    auto loop = win32::EventLoop::instance();
    ASSERT_TRUE(loop);
    runner::RunResult inner;
    runner::Runner r(**loop, "Velomire", runner::Settings{},
                     [&](const runner::CreationContext&) -> runner::AppResult {
                         // A run from inside the running loop (here, from the factory).
                         inner = runner::run("Again", runner::Settings{}, nullptr);
                         return common::Unexpected{std::string("stop")};
                     });
    ASSERT_TRUE((*loop)->run(r));
    ASSERT_FALSE(inner.ok());
    EXPECT_EQ(inner.error().kind, runner::ErrorKind::event_loop);
    ASSERT_FALSE(r.result().ok());
    EXPECT_EQ(r.result().error().kind, runner::ErrorKind::application_creation);
}

}  // namespace
