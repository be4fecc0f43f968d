// The runner's frame rules, driven through a fake window layer: set-up order, one frame's steps,
// closing and teardown, repaint scheduling and the failures of set-up.
#include "runner/runner.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <thread>

#include "runner/testing/fake_window_layer.hpp"

namespace runner::testing {
namespace {

class FakeIconImages final : public IconImages {
  public:
    IconImage image_at_size(int side) override {
        const auto s = static_cast<std::uint32_t>(side);
        return {std::vector<std::uint8_t>(std::size_t{4} * s * s, 0x89), s, s};
    }
};
// The services hold the address of this function, so a new image source can be made on demand.
std::unique_ptr<IconImages> fake_icon() {
    return std::make_unique<FakeIconImages>();
}

// Lives in the fixture and not in the app, so a test can still read the counts after the runner
// has destroyed the app.
struct AppProbe {
    int updates = 0;
    bool repaint_every_frame = true;
    std::vector<double> frame_times;
    std::vector<bool> close_seen;
};

class FakeApp final : public App {
  public:
    FakeApp(Journal& journal, AppProbe& probe) : journal_(journal), probe_(probe) {}
    ~FakeApp() override { journal_.add("app dropped"); }
    void update(toolkit::Context& ctx, AppFrame&) override {
        journal_.add("update");
        ++probe_.updates;
        probe_.frame_times.push_back(ctx.time());
        // As a widget does: only what can be seen asks to be drawn again.
        if (probe_.repaint_every_frame && ctx.screen_rect().width() > 0) ctx.request_repaint();
    }
    void on_exit(const GlContext* gl) override {
        journal_.add(gl ? "exit hook" : "exit hook, no gl");
    }
    void raw_input_hook(toolkit::Context&, toolkit::RawInput& input) override {
        probe_.close_seen.push_back(input.close_requested);
    }

  private:
    Journal& journal_;
    AppProbe& probe_;
};

class RunnerTest : public ::testing::Test {
  protected:
    // Builds a runner on the fake layer without starting it; nothing is set up until the test
    // calls resumed(). A factory_failure text makes the factory return that error in place of an
    // app.
    std::unique_ptr<Runner> make_runner(std::optional<std::string> factory_failure = {},
                                        const Settings& settings = {}) {
        // The failure text is captured by value because the factory runs later, when this
        // function's parameter is gone.
        AppFactory factory = [this, factory_failure](const CreationContext&) -> AppResult {
            ++factory_calls;
            layer.journal.add("factory");
            clock_at_factory = layer.now();
            // Time passing inside the factory shows in the first frame's time only if the clock
            // started before the factory ran.
            layer.advance(0.25);
            if (factory_failure) return common::Unexpected{*factory_failure};
            std::unique_ptr<App> app = std::make_unique<FakeApp>(layer.journal, probe);
            return app;
        };
        return std::make_unique<Runner>(layer, "Velomire", settings, std::move(factory),
                                        services());
    }

    RunnerServices services() {
        RunnerServices s = layer.services();
        s.icon = &fake_icon;
        return s;
    }

    // Closes the way a user does: a close request, then loop turns until the loop ends.
    void close_and_finish(Runner& r) {
        // The request alone does not end the loop; a closing frame has to be drawn first. The
        // limit of ten turns makes a runner that never exits fail the check below and not hang the
        // test.
        r.close_requested();
        for (int i = 0; i < 10 && !r.exit_requested(); ++i)
            layer.turn(r);
        ASSERT_TRUE(r.exit_requested());
        r.loop_exiting();
    }

    // Fixture members outlive the runner, which is a local of the test body, so its destructor can
    // still write to the layer's journal.
    FakeWindowLayer layer;
    AppProbe probe;
    int factory_calls = 0;
    Clock::time_point clock_at_factory{};
};

TEST_F(RunnerTest, SetUpRunsInOrderAndDrawsTheFirstFrameBeforeShowingThenPresenting) {
    auto r = make_runner();
    r->resumed();
    ASSERT_FALSE(r->exit_requested());

    // The whole list comes out of the single resumed() call, with no loop turn. Painting comes
    // before showing so that the window does not appear without content, and the bridge is
    // attached before the factory so that the application can already ask for repaints.
    const std::vector<std::string> expected = {"create window", "create painter", "attach bridge",
                                               "factory",       "update",         "paint",
                                               "show",          "present"};
    EXPECT_EQ(layer.journal.entries, expected);
    EXPECT_EQ(factory_calls, 1);
    EXPECT_EQ(layer.window.shown, 1);
    // The title falls back to the application name; the window is created hidden and shown later.
    EXPECT_EQ(layer.attributes->title, "Velomire");
    EXPECT_EQ(layer.attributes->inner_size, (PixelSize{800, 600}));

    // The clock started before the factory: the time spent in it shows in the first frame.
    ASSERT_EQ(probe.frame_times.size(), 1u);
    EXPECT_DOUBLE_EQ(probe.frame_times[0], 0.25);

    // A second resume notice sets up nothing again.
    r->resumed();
    EXPECT_EQ(factory_calls, 1);
}

TEST_F(RunnerTest, LaterFramesNeitherShowAgainNorCallTheFactory) {
    auto r = make_runner();
    r->resumed();
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(layer.turn(*r));
    // One frame from resumed() and three from the turns.
    EXPECT_EQ(probe.updates, 4);
    EXPECT_EQ(layer.window.shown, 1);
    EXPECT_EQ(factory_calls, 1);
    // Every frame paints after its callback and presents after painting.
    long at = 0;
    // Each search starts just after the previous frame's "present", so an entry from an earlier
    // frame cannot stand in for a missing one.
    for (int i = 0; i < 4; ++i) {
        const long update = layer.journal.find("update", at);
        const long paint = layer.journal.find("paint", at);
        const long present = layer.journal.find("present", at);
        ASSERT_TRUE(update >= 0 && update < paint && paint < present);
        at = present + 1;
    }
}

// Clears in the style's panel fill, so each theme has a clear colour of its own.
class ThemedClearApp final : public App {
  public:
    void update(toolkit::Context&, AppFrame&) override {}
    toolkit::Rgba clear_color(const toolkit::Style& style) const override {
        return {static_cast<float>(style.panel_fill.r), 0.0f, 0.0f, 1.0f};
    }
};

// Switches the system theme between two frames and compares the clear colours handed to the
// painter. A colour worked out once, or taken from the previous frame's style, would make the
// second entry light again.
TEST_F(RunnerTest, EachFrameClearsWithTheColourOfTheStyleItWasBuiltWith) {
    std::vector<float> clears;
    layer.on_paint = [&](const toolkit::Rgba& clear, const toolkit::Meshes&, PixelSize) {
        clears.push_back(clear.r);
    };
    AppFactory factory = [](const CreationContext&) -> AppResult {
        std::unique_ptr<App> app = std::make_unique<ThemedClearApp>();
        return app;
    };
    Runner r(layer, "Velomire", Settings{}, std::move(factory), services());
    // Set before resumed(), because the first frame is already built in there.
    layer.window.info.system_theme = toolkit::Theme::light;
    r.resumed();
    layer.window.info.system_theme = toolkit::Theme::dark;
    // Changing the fake's info is not enough; this call tells the runner to draw again with the
    // new theme.
    r.window_info_changed();
    ASSERT_TRUE(layer.turn(r));
    const auto fill = [](toolkit::Theme t) {
        return static_cast<float>(toolkit::style_of(t).panel_fill.r);
    };
    EXPECT_EQ(clears,
              (std::vector<float>{fill(toolkit::Theme::light), fill(toolkit::Theme::dark)}));
}

TEST_F(RunnerTest, CloseCostsExactlyOneMoreFrameThenTearsDownInOrder) {
    auto r = make_runner();
    r->resumed();
    ASSERT_TRUE(layer.turn(*r));
    const int before = probe.updates;
    // Drops the entries of set-up and of the earlier frames, so the count of "present" below
    // covers the closing frame alone.
    layer.journal.entries.clear();

    r->close_requested();
    EXPECT_FALSE(r->exit_requested());
    ASSERT_TRUE(layer.turn(*r));
    EXPECT_EQ(probe.updates, before + 1);
    EXPECT_TRUE(probe.close_seen.back());
    EXPECT_TRUE(r->close_flag());
    EXPECT_TRUE(r->exit_requested());
    // The closing frame is still painted and presented.
    EXPECT_EQ(layer.journal.count("present"), 1);

    layer.journal.entries.clear();
    // The exit hook comes first, while GL and the app both exist. The painter then releases its
    // resources while the window still stands, and the window goes last because the others depend
    // on it.
    r->loop_exiting();
    const std::vector<std::string> teardown = {"exit hook", "painter destroy", "painter dropped",
                                               "app dropped", "window destroyed"};
    EXPECT_EQ(layer.journal.entries, teardown);
    ASSERT_TRUE(r->result().ok());
    // Nothing more is drawn after teardown.
    r->redraw_requested();
    EXPECT_EQ(probe.updates, before + 1);
}

TEST_F(RunnerTest, CloseRequestWhileTheCloseFlagIsSetEndsTheLoopAtOnce) {
    auto r = make_runner();
    r->resumed();
    r->close_requested();
    r->close_requested();  // twice before the frame: still one closing frame
    ASSERT_TRUE(layer.turn(*r));
    // The flag was set by the closing frame. From here on a further request no longer earns a
    // frame of its own, which the unchanged update count at the end confirms.
    ASSERT_TRUE(r->close_flag());
    const int frames = probe.updates;
    r->close_requested();
    EXPECT_TRUE(r->exit_requested());
    // turn reports whether a frame was drawn; after the exit request it draws none.
    EXPECT_FALSE(layer.turn(*r));
    EXPECT_EQ(probe.updates, frames);
}

TEST_F(RunnerTest, DestroyedWindowEndsTheLoopWithSuccess) {
    auto r = make_runner();
    r->resumed();
    // No closing frame is drawn, because the window is already gone, yet the teardown still runs
    // the exit hook just before destroying the painter.
    r->destroyed();
    EXPECT_TRUE(r->exit_requested());
    r->loop_exiting();
    EXPECT_TRUE(r->result().ok());
    EXPECT_EQ(layer.journal.find("exit hook"), layer.journal.find("painter destroy") - 1);
}

TEST_F(RunnerTest, ZeroDelayRequestFromTheFrameMakesTheNextFrameDueAtOnce) {
    auto r = make_runner();
    r->resumed();
    // Made on the loop's own thread: taken at once, never posted through the layer.
    EXPECT_EQ(layer.posts.load(), 0);
    const int paints = layer.window.paint_requests;
    // Finding the entry due, about_to_wait asks the window for one paint and returns an instant
    // that is not in the future. The entry is used up by that, so the second call below has
    // nothing left to wait for.
    const auto wake = r->about_to_wait();
    ASSERT_TRUE(wake.has_value());
    EXPECT_LE(*wake, layer.now());  // no sleep
    EXPECT_EQ(layer.window.paint_requests, paints + 1);
    // The entry is gone once served: nothing else is pending.
    EXPECT_FALSE(r->about_to_wait().has_value());
}

TEST_F(RunnerTest, NoRepaintRequestMeansSleepingUntilTheNextMessage) {
    // Without this the first frame would leave a request due at once, and the loop would never be
    // idle.
    probe.repaint_every_frame = false;
    auto r = make_runner();
    r->resumed();
    EXPECT_FALSE(layer.turn(*r));
    EXPECT_FALSE(r->about_to_wait().has_value());
}

TEST_F(RunnerTest, RepaintRequestsKeepTheEarliestInstantAndDropStaleOnes) {
    probe.repaint_every_frame = false;
    auto r = make_runner();
    r->resumed();  // frame 0 drawn
    const auto t0 = layer.now();
    // The second value is the number of the frame that asked. The delays count from the current
    // time, so of 2.0, 0.5 and 1.0 seconds the middle one wins and the loop wakes at t0 + 500 ms.
    r->repaint_requested({2.0, 0});
    r->repaint_requested({0.5, 0});
    r->repaint_requested({1.0, 0});
    auto wake = r->about_to_wait();
    ASSERT_TRUE(wake.has_value());
    EXPECT_EQ(*wake, t0 + std::chrono::milliseconds(500));

    layer.advance(0.5);
    ASSERT_TRUE(layer.turn(*r));  // frame 1 drawn: requests from frame 0 are now served
    // Two frames, 0 and 1, are now drawn, so a request made in frame 0 has been answered by frame
    // 1 and is dropped, however short its delay.
    r->repaint_requested({0.0, 0});
    EXPECT_FALSE(r->about_to_wait().has_value());
    r->repaint_requested({0.0, 1});  // from frame 1: still due
    EXPECT_TRUE(r->about_to_wait().has_value());
}

TEST_F(RunnerTest, RepaintRequestsFromOtherThreadsReachTheLoop) {
    probe.repaint_every_frame = false;
    // Points at the context inside the runner, so it may be used only while the runner lives.
    toolkit::Context* ctx = nullptr;
    // Keep a handle on the toolkit context through the factory's creation context.
    AppFactory factory = [&](const CreationContext& cc) -> AppResult {
        ctx = &cc.toolkit;
        std::unique_ptr<App> app = std::make_unique<FakeApp>(layer.journal, probe);
        return app;
    };
    Runner runner(layer, "Velomire", Settings{}, std::move(factory), services());
    runner.resumed();
    ASSERT_NE(ctx, nullptr);
    // One other thread: the toolkit context itself is not made for concurrent callers.
    std::thread other([ctx] {
        for (double delay : {3.0, 1.0, 2.0})
            ctx->request_repaint_after(delay);
    });
    // Joining first makes sure all three requests were posted before they are counted, and keeps
    // the context in use by one thread at a time.
    other.join();
    EXPECT_EQ(layer.posts.load(), 3);
    EXPECT_FALSE(runner.about_to_wait().has_value());  // nothing arrives until the loop takes it
    // Posted requests enter the schedule here, on the loop's thread. Out of 3, 1 and 2 seconds the
    // earliest is kept, so the wake time is one second away.
    layer.deliver_posted(runner);
    const auto wake = runner.about_to_wait();
    ASSERT_TRUE(wake.has_value());
    EXPECT_EQ(*wake, layer.now() + std::chrono::seconds(1));
}

TEST_F(RunnerTest, MinimisedFrameIsFollowedByATenMillisecondPause) {
    auto r = make_runner();
    r->resumed();
    EXPECT_TRUE(layer.sleeps.empty());
    // Only the window's info changes, with no resize notice; the next frame reads it and pauses
    // afterwards, which keeps a minimised window from spinning through frames.
    layer.window.info.minimized = true;
    layer.window.info.client_size = {0, 0};
    ASSERT_TRUE(layer.turn(*r));
    ASSERT_EQ(layer.sleeps.size(), 1u);
    EXPECT_EQ(layer.sleeps[0], std::chrono::milliseconds(10));
}

// Minimised, the window is drawn only for input, each such frame followed by the pause; the loop
// waits for the window system with no instant of its own.
TEST_F(RunnerTest, NothingIsDrawnWhileMinimisedUnlessInputComes) {
    auto r = make_runner();
    r->resumed();
    ASSERT_TRUE(layer.turn(*r));
    const int frames = probe.updates;
    layer.window.info.minimized = true;
    layer.window.info.client_size = {0, 0};
    r->resized({0, 0});  // the spinner's request from the last frame is still pending here
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(r->about_to_wait().has_value());
        EXPECT_FALSE(layer.turn(*r));
        layer.advance(1.0);
    }
    EXPECT_EQ(probe.updates, frames);
    EXPECT_TRUE(layer.sleeps.empty());

    r->key(toolkit::KeyEvent{});
    ASSERT_TRUE(layer.turn(*r));
    EXPECT_EQ(probe.updates, frames + 1);
    EXPECT_EQ(layer.sleeps, std::vector<std::chrono::milliseconds>{std::chrono::milliseconds(10)});
    EXPECT_FALSE(r->about_to_wait().has_value());

    // A close that came before the minimise still gets its frame.
    r->close_requested();
    r->resized({0, 0});
    ASSERT_TRUE(layer.turn(*r));
    EXPECT_TRUE(r->exit_requested());
}

TEST_F(RunnerTest, RestoringDrawsAtOnceAtTheTimeThenAndTurnsAgain) {
    auto r = make_runner();
    r->resumed();
    const WindowInfo shown = layer.window.info;
    layer.window.info.minimized = true;
    layer.window.info.client_size = {0, 0};
    r->resized({0, 0});
    layer.advance(2.5);
    EXPECT_FALSE(layer.turn(*r));
    const int frames = probe.updates;
    layer.window.info = shown;
    r->resized(shown.client_size);
    EXPECT_EQ(probe.updates, frames + 1);
    EXPECT_DOUBLE_EQ(probe.frame_times.back(),
                     std::chrono::duration<double>(layer.now() - clock_at_factory).count());
    EXPECT_TRUE(layer.turn(*r));
}

TEST_F(RunnerTest, ResizeDrawsTheNewSizeAtOnceButAZeroSizeDrawsNothing) {
    std::vector<PixelSize> painted;
    layer.on_paint = [&](const toolkit::Rgba&, const toolkit::Meshes&, PixelSize size) {
        painted.push_back(size);
    };
    auto r = make_runner();
    r->resumed();
    const int frames = probe.updates;
    for (PixelSize zero : {PixelSize{0, 0}, PixelSize{0, 600}, PixelSize{800, 0}})
        r->resized(zero);
    EXPECT_EQ(probe.updates, frames);

    // The layer keeps its surface at the window's size; the runner draws what info() says.
    layer.window.info.client_size = {640, 480};
    r->resized({640, 480});
    EXPECT_EQ(probe.updates, frames + 1);
    ASSERT_FALSE(painted.empty());
    EXPECT_EQ(painted.back(), (PixelSize{640, 480}));
}

TEST_F(RunnerTest, IconIsSetInTheFirstFrameThatFindsAnActiveWindow) {
    auto r = make_runner();
    r->resumed();
    // The first frame runs while the window is hidden.
    EXPECT_EQ(r->icon_state(), IconState::try_again);
    // The first frame ended by showing the window, so this one finds it active and sets both
    // icons, big at 32 and small at 16.
    ASSERT_TRUE(layer.turn(*r));
    EXPECT_EQ(r->icon_state(), IconState::set);
    ASSERT_EQ(layer.window.icons.size(), 2u);
    EXPECT_EQ(layer.window.icons[0], (std::pair<IconKind, int>{IconKind::big, 32}));
    EXPECT_EQ(layer.window.icons[1], (std::pair<IconKind, int>{IconKind::small, 16}));
    ASSERT_TRUE(layer.turn(*r));
    EXPECT_EQ(layer.window.icons.size(), 2u);  // once only
}

TEST_F(RunnerTest, WindowSettingsReachTheLayerAndAHiddenWindowIsDrawnButNeverShown) {
    Settings settings;
    settings.window.visible = false;
    settings.window.active = false;
    settings.window.maximized = true;
    // The minimum raises each side on its own: the default 800x600 against 900x100 gives 900x600,
    // since 600 is already above 100.
    settings.window.min_inner_size = PixelSize{900, 100};
    auto r = make_runner({}, settings);
    r->resumed();
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(layer.turn(*r));
    ASSERT_TRUE(layer.attributes);
    EXPECT_FALSE(layer.attributes->activate);
    EXPECT_TRUE(layer.attributes->maximized);
    EXPECT_EQ(layer.attributes->inner_size, (PixelSize{900, 600}));
    // The first frame and three turns: being hidden does not stop frames from being painted and
    // presented.
    EXPECT_EQ(layer.journal.count("present"), 4);
    EXPECT_EQ(layer.window.shown, 0);
    // Never shown, the window never becomes active: the icon waits without giving up.
    EXPECT_EQ(r->icon_state(), IconState::try_again);
    close_and_finish(*r);
    EXPECT_TRUE(r->result().ok());
}

TEST_F(RunnerTest, AnIconInTheSettingsTakesThePlaceOfTheDefaultOne) {
    Settings settings;
    // Two opaque red pixels side by side, four bytes each. The image has neither wanted size, so
    // it must be scaled to 32 and to 16, and an even colour stays the same through scaling.
    settings.window.icon = IconImage{{255, 0, 0, 255, 255, 0, 0, 255}, 2, 1};
    auto r = make_runner({}, settings);
    r->resumed();
    ASSERT_TRUE(layer.turn(*r));
    EXPECT_EQ(r->icon_state(), IconState::set);
    // At the system's sizes, in the settings' red; the default images (fake_icon) are grey.
    ASSERT_EQ(layer.window.icons.size(), 2u);
    EXPECT_EQ(layer.window.icons[0], (std::pair<IconKind, int>{IconKind::big, 32}));
    EXPECT_EQ(layer.window.icons[1], (std::pair<IconKind, int>{IconKind::small, 16}));
    const std::array<std::uint8_t, 4> red{255, 0, 0, 255};
    EXPECT_EQ(layer.window.icon_corners, (std::vector<std::array<std::uint8_t, 4>>{red, red}));
}

TEST_F(RunnerTest, PresentFailureEndsTheLoopWithThatError) {
    auto r = make_runner();
    r->resumed();
    layer.window.present_failure = Error{ErrorKind::opengl, "SwapBuffers failed"};
    // The turn still counts as drawn, because the failure comes at the end of the frame, when it
    // is presented. The error must reach the result unchanged, with both kind and message.
    ASSERT_TRUE(layer.turn(*r));
    EXPECT_TRUE(r->exit_requested());
    r->loop_exiting();
    ASSERT_FALSE(r->result().ok());
    EXPECT_EQ(r->result().error(), (Error{ErrorKind::opengl, "SwapBuffers failed"}));
}

TEST_F(RunnerTest, LostContextAtPaintTimeIsAPainterError) {
    auto r = make_runner();
    r->resumed();
    // Set only after the first frame, so set-up succeeds and the failure strikes when the next
    // frame makes the context current.
    layer.window.make_current_failure = "gone";
    ASSERT_TRUE(layer.turn(*r));
    r->loop_exiting();
    ASSERT_FALSE(r->result().ok());
    EXPECT_EQ(r->result().error().kind, ErrorKind::painter);
}

// One stage of set-up that fails. An empty optional lets its stage succeed, and factory_calls
// tells whether set-up got as far as the factory.
struct SetUpFailure {
    const char* name;
    std::optional<Error> window;
    std::optional<std::string> painter;
    std::optional<std::string> factory;
    ErrorKind expected;
    int factory_calls;
};

class SetUpFailureTest : public RunnerTest, public ::testing::WithParamInterface<SetUpFailure> {};

TEST_P(SetUpFailureTest, EndsTheLoopWithItsKindAndNeverShowsTheWindow) {
    const SetUpFailure& c = GetParam();
    layer.create_failure = c.window;
    // Both failures must be in place before resumed(), which goes through window, painter and
    // factory in that order and stops at the first error.
    layer.painter_failure = c.painter;
    auto r = make_runner(c.factory);
    r->resumed();
    EXPECT_TRUE(r->exit_requested());
    EXPECT_FALSE(layer.turn(*r));
    r->loop_exiting();
    EXPECT_EQ(layer.window.shown, 0);
    EXPECT_EQ(layer.journal.count("present"), 0);
    // No app was ever created, so there is no exit hook to run, even though loop_exiting is still
    // called.
    EXPECT_EQ(layer.journal.count("exit hook"), 0);
    EXPECT_EQ(factory_calls, c.factory_calls);
    ASSERT_FALSE(r->result().ok());
    EXPECT_EQ(r->result().error().kind, c.expected);
}

// The window and painter cases expect 0 factory calls because they fail earlier; the factory case
// expects 1. The names become part of the test names, so they must be unique and made of letters
// and digits.
INSTANTIATE_TEST_SUITE_P(
    Kinds, SetUpFailureTest,
    ::testing::Values(
        SetUpFailure{"PixelFormat",
                     Error{ErrorKind::no_gl_configuration, "no pixel format"},
                     {},
                     {},
                     ErrorKind::no_gl_configuration,
                     0},
        SetUpFailure{
            "Context", Error{ErrorKind::opengl, "wglCreateContext"}, {}, {}, ErrorKind::opengl, 0},
        SetUpFailure{
            "Painter", {}, std::string("OpenGL 1.1 is below 2.0"), {}, ErrorKind::painter, 0},
        SetUpFailure{"Factory", {}, {}, std::string("no"), ErrorKind::application_creation, 1}),
    [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace runner::testing
