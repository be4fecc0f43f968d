// The whole Windows stack in one process: the event loop, the real window, OpenGL and painter,
// the runner's frame rules, with a small application that watches from inside its frames.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "runner/limits.hpp"
#include "runner/runner.hpp"
#include "win32/win32_layer.hpp"

namespace {

struct Seen {
    int frames = 0;
    std::vector<bool> visible_during_frame;
    std::vector<bool> big_icon, small_icon;
    bool exit_hook = false;
    int client_w = 0, client_h = 0;
};

// The frame count when the loop took the posted WM_CLOSE off the queue. A loaded machine may end
// a drain before it reaches the message, so the frame that carries it is found, not assumed.
int frames_so_far = 0;
int close_taken_after_frame = -1;

LRESULT CALLBACK note_close_taken(int code, WPARAM removal, LPARAM lparam) {
    const auto* msg = reinterpret_cast<const MSG*>(lparam);
    if (code == HC_ACTION && removal == PM_REMOVE && msg->message == WM_CLOSE &&
        close_taken_after_frame < 0)
        close_taken_after_frame = frames_so_far;
    return CallNextHookEx(nullptr, code, removal, lparam);
}

class WatchingApp final : public runner::App {
  public:
    explicit WatchingApp(Seen& seen) : seen_(seen) {}
    void update(toolkit::Context& ctx, runner::AppFrame& frame) override {
        HWND hwnd = static_cast<HWND>(frame.native_handles().window);
        frames_so_far = ++seen_.frames;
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
    auto loop = win32::Win32Layer::instance();
    ASSERT_TRUE(loop);
    Seen seen;
    runner::Runner r(**loop, "Velomire", runner::Settings{},
                     [&](const runner::CreationContext&) -> runner::AppResult {
                         std::unique_ptr<runner::App> app = std::make_unique<WatchingApp>(seen);
                         return app;
                     });
    HHOOK hook = SetWindowsHookExW(WH_GETMESSAGE, &note_close_taken, nullptr, GetCurrentThreadId());
    ASSERT_NE(hook, nullptr);
    const auto ran = (*loop)->run(r);
    UnhookWindowsHookEx(hook);
    ASSERT_TRUE(ran);
    ASSERT_TRUE(r.result()) << r.result().error().details;

    // Frame 4 asked to close; the frame after the loop took the request carried it and was the
    // last (frame 5 unless a drain ran out of time first).
    EXPECT_GE(close_taken_after_frame, 4);
    EXPECT_EQ(seen.frames, close_taken_after_frame + 1);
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
    auto loop = win32::Win32Layer::instance();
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

// Another process posting key messages faster than anyone reads them: the flood goes in at the
// first frame. Once three frames have seen some of it, or thirty frames have passed, the app
// asks to close, ahead of whatever is still queued.
class FloodedApp final : public runner::App {
  public:
    explicit FloodedApp(std::vector<std::size_t>& keys_per_frame) : keys_(keys_per_frame) {}
    void update(toolkit::Context& ctx, runner::AppFrame& frame) override {
        HWND hwnd = static_cast<HWND>(frame.native_handles().window);
        std::size_t keys = 0;
        for (const toolkit::Event& e : ctx.events())
            keys += e.kind == toolkit::Event::Kind::key ? 1 : 0;
        keys_.push_back(keys);
        frames_with_keys_ += keys > 0 ? 1 : 0;
        if (keys_.size() == 1) {
            for (int i = 0; i < pairs; ++i) {
                PostMessageW(hwnd, WM_KEYDOWN, 'A', 0x001E0001);
                PostMessageW(hwnd, WM_KEYUP, 'A', static_cast<LPARAM>(0xC01E0001u));
            }
        }
        if (!closing_ && (frames_with_keys_ == 3 || keys_.size() == 30)) {
            closing_ = true;
            SendMessageW(hwnd, WM_CLOSE, 0, 0);
        }
        ctx.request_repaint();
    }
    // Twice the messages one drain may take, so that even a machine fast enough to read them all
    // within the drain's time must stop reading and draw in between.
    static constexpr int pairs = runner::limits::max_drain_events;

  private:
    std::vector<std::size_t>& keys_;
    int frames_with_keys_ = 0;
    bool closing_ = false;
};

TEST(Run, FramesKeepComingThroughAPostedKeyFloodAndWhatWaitsIsBounded) {
    auto loop = win32::Win32Layer::instance();
    ASSERT_TRUE(loop);
    std::vector<std::size_t> keys_per_frame;
    runner::Runner r(**loop, "Velomire", runner::Settings{},
                     [&](const runner::CreationContext&) -> runner::AppResult {
                         std::unique_ptr<runner::App> app =
                             std::make_unique<FloodedApp>(keys_per_frame);
                         return app;
                     });
    ASSERT_TRUE((*loop)->run(r));
    ASSERT_TRUE(r.result()) << r.result().error().details;
    // What is left of the flood goes, untranslated, so that later tests start from a clear queue.
    MSG left;
    while (PeekMessageW(&left, nullptr, 0, 0, PM_REMOVE)) {
    }

    // Read a bounded slice at a time with frames in between, not all of it before one frame.
    std::size_t frames_with_keys = 0, most = 0, total = 0;
    for (std::size_t k : keys_per_frame) {
        frames_with_keys += k > 0 ? 1 : 0;
        most = std::max(most, k);
        total += k;
    }
    // One drain takes at most max_drain_events messages, so the key messages take at least that
    // many frames.
    const auto all = static_cast<std::size_t>(2 * FloodedApp::pairs);
    EXPECT_GE(frames_with_keys, all / runner::limits::max_drain_events) << total;
    EXPECT_LE(most, runner::limits::max_frame_events);
}

// The loop as the runner sees it, counting its rounds: each round ends in about_to_wait.
struct CountingLoop final : runner::EventHandler {
    explicit CountingLoop(runner::Runner& r) : runner(r) {}
    void resumed() override { runner.resumed(); }
    void redraw_requested() override { runner.redraw_requested(); }
    void resized(runner::PixelSize size) override { runner.resized(size); }
    void close_requested() override { runner.close_requested(); }
    void destroyed() override { runner.destroyed(); }
    void key(const toolkit::KeyEvent& k) override { runner.key(k); }
    void pointer_moved(std::optional<runner::PixelPosition> p) override { runner.pointer_moved(p); }
    void files_dropped(std::vector<std::string> paths) override {
        runner.files_dropped(std::move(paths));
    }
    void window_info_changed() override { runner.window_info_changed(); }
    void access_tree_requested() override { runner.access_tree_requested(); }
    void access_action_requested(const toolkit::AccessActionRequest& r) override {
        runner.access_action_requested(r);
    }
    void repaint_requested(const toolkit::RepaintRequest& r) override {
        runner.repaint_requested(r);
    }
    std::optional<runner::Clock::time_point> about_to_wait() override {
        ++rounds;
        return runner.about_to_wait();
    }
    bool exit_requested() const override { return runner.exit_requested(); }
    void loop_exiting() override { runner.loop_exiting(); }

    runner::Runner& runner;
    int rounds = 0;
};

// Spins like the program: a repaint asked in every frame, for half a second unless told.
class SpinningApp final : public runner::App {
  public:
    explicit SpinningApp(int& frames,
                         std::chrono::milliseconds spin_for = std::chrono::milliseconds(500),
                         std::atomic<HWND>* window = nullptr)
        : frames_(frames), spin_for_(spin_for), window_(window) {}
    void update(toolkit::Context& ctx, runner::AppFrame& frame) override {
        if (window_) window_->store(static_cast<HWND>(frame.native_handles().window));
        if (++frames_ == 1) end_ = std::chrono::steady_clock::now() + spin_for_;
        if (!closing_ && std::chrono::steady_clock::now() >= end_) {
            closing_ = true;
            PostMessageW(static_cast<HWND>(frame.native_handles().window), WM_CLOSE, 0, 0);
        }
        ctx.request_repaint();
    }

  private:
    int& frames_;
    std::chrono::milliseconds spin_for_;
    std::atomic<HWND>* window_;
    std::chrono::steady_clock::time_point end_;
    bool closing_ = false;
};

// Between paced frames the loop sleeps until the next one is due, or until input arrives. A wait
// that returned at once with nothing to read would run the loop round after round in between:
// thousands of rounds where a few per frame are due.
TEST(Run, BetweenPacedFramesTheLoopSleeps) {
    auto loop = win32::Win32Layer::instance();
    ASSERT_TRUE(loop);
    int frames = 0;
    runner::Runner r(**loop, "Velomire", runner::Settings{},
                     [&](const runner::CreationContext&) -> runner::AppResult {
                         std::unique_ptr<runner::App> app = std::make_unique<SpinningApp>(frames);
                         return app;
                     });
    CountingLoop counting(r);
    ASSERT_TRUE((*loop)->run(counting));
    ASSERT_TRUE(r.result()) << r.result().error().details;
    ASSERT_GT(frames, 0);
    // About two rounds a frame (the paint message, then the wait); more than three means waits
    // that return with nothing to read.
    EXPECT_LT(counting.rounds, 3 * frames + 20) << frames << " frames";
}

// When the loop took each key message off the queue.
std::vector<std::chrono::steady_clock::time_point> keys_taken;

LRESULT CALLBACK note_key_taken(int code, WPARAM removal, LPARAM lparam) {
    const auto* msg = reinterpret_cast<const MSG*>(lparam);
    if (code == HC_ACTION && removal == PM_REMOVE && msg->message == WM_KEYDOWN)
        keys_taken.push_back(std::chrono::steady_clock::now());
    return CallNextHookEx(nullptr, code, removal, lparam);
}

// Held frames wait in the loop's own wait, which input ends at once: a key posted between paced
// frames is taken within a millisecond or so, not at the next frame's deadline (on
// average half a period later), whenever in the period it comes.
TEST(Run, InputWakesAPacedLoopAtOnce) {
    auto loop = win32::Win32Layer::instance();
    ASSERT_TRUE(loop);
    int frames = 0;
    std::atomic<HWND> window{nullptr};
    // Shown without activation, so that it takes the foreground from no other program's window.
    runner::Settings settings;
    settings.window.active = false;
    runner::Runner r(
        **loop, "Velomire", settings, [&](const runner::CreationContext&) -> runner::AppResult {
            // Closed by the poster; the app's own close is only a backstop.
            std::unique_ptr<runner::App> app =
                std::make_unique<SpinningApp>(frames, std::chrono::seconds(10), &window);
            return app;
        });
    constexpr int keys = 24;
    std::vector<std::chrono::steady_clock::time_point> posted;
    std::thread poster([&] {
        // Past the first frames, once presents that never wait have made the runner pace.
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        while (!window.load())
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        for (int i = 0; i < keys; ++i) {
            // 23 ms apart: the posts fall at every phase of a 16.7 ms period.
            std::this_thread::sleep_for(std::chrono::milliseconds(23));
            posted.push_back(std::chrono::steady_clock::now());
            PostMessageW(window.load(), WM_KEYDOWN, 'A', 1);
        }
        PostMessageW(window.load(), WM_CLOSE, 0, 0);
    });
    keys_taken.clear();
    HHOOK hook = SetWindowsHookExW(WH_GETMESSAGE, &note_key_taken, nullptr, GetCurrentThreadId());
    ASSERT_NE(hook, nullptr);
    const auto ran = (*loop)->run(r);
    UnhookWindowsHookEx(hook);
    poster.join();
    ASSERT_TRUE(ran);
    ASSERT_TRUE(r.result()) << r.result().error().details;
    ASSERT_EQ(keys_taken.size(), posted.size());
    std::vector<double> delays_ms;
    for (std::size_t i = 0; i < posted.size(); ++i)
        delays_ms.push_back(
            std::chrono::duration<double, std::milli>(keys_taken[i] - posted[i]).count());
    std::sort(delays_ms.begin(), delays_ms.end());
    // A wait that input does not end would put the median near 8 ms at 60 Hz.
    EXPECT_LT(delays_ms[delays_ms.size() / 2], 4.0) << "slowest " << delays_ms.back() << " ms";
}

}  // namespace
