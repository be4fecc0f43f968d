// Events that change what the next frame reads: the window's theme and scale, the pointer, and an
// assistive client's first request and actions.
#include <gtest/gtest.h>

#include "runner/limits.hpp"
#include "runner/runner.hpp"
#include "runner/testing/fake_window_layer.hpp"

namespace runner::testing {
namespace {

// Each update appends one entry to every list, so an index means the same frame in all five and a
// list's length is the number of frames run.
struct Seen {
    std::vector<toolkit::Theme> themes;
    std::vector<float> pixels_per_point;
    std::vector<std::size_t> access_actions;
    std::vector<std::size_t> keys;
    std::vector<std::optional<toolkit::Vec2>> pointers;
};

class ProbeApp final : public App {
  public:
    explicit ProbeApp(Seen& seen) : seen_(seen) {}
    void update(toolkit::Context& ctx, AppFrame&) override {
        seen_.themes.push_back(ctx.theme());
        seen_.pixels_per_point.push_back(ctx.pixels_per_point());
        seen_.pointers.push_back(ctx.pointer());
        // Counted from zero in each update, so an event delivered to two frames shows up in two
        // entries.
        std::size_t actions = 0, keys = 0;
        for (const toolkit::Event& e : ctx.events()) {
            actions += e.kind == toolkit::Event::Kind::access_action ? 1 : 0;
            keys += e.kind == toolkit::Event::Kind::key ? 1 : 0;
        }
        seen_.access_actions.push_back(actions);
        seen_.keys.push_back(keys);
    }

  private:
    Seen& seen_;
};

class WindowEventsTest : public ::testing::Test {
  protected:
    WindowEventsTest() {
        AppFactory factory = [this](const CreationContext&) -> AppResult {
            std::unique_ptr<App> app = std::make_unique<ProbeApp>(seen);
            return app;
        };
        runner = std::make_unique<Runner>(layer, "Velomire", Settings{}, std::move(factory),
                                          layer.services());
        // Set before resumed(): one frame has already run when this constructor ends, and the
        // theme test expects it to have read light.
        layer.window.info.system_theme = toolkit::Theme::light;
        runner->resumed();
    }

    // The order matters: members are destroyed in reverse, so the runner goes before the layer it
    // was given and the record its app writes to.
    FakeWindowLayer layer;
    Seen seen;
    std::unique_ptr<Runner> runner;
};

TEST_F(WindowEventsTest, ThemeAndScaleChangesShowOnTheNextFrame) {
    ASSERT_EQ(seen.themes.size(), 1u);
    EXPECT_EQ(seen.themes[0], toolkit::Theme::light);

    // Writing these fields tells the runner nothing; window_info_changed() asks for the frame that
    // reads them.
    layer.window.info.system_theme = toolkit::Theme::dark;
    layer.window.info.scale_factor = 1.5f;
    runner->window_info_changed();
    ASSERT_TRUE(layer.turn(*runner));
    // Asserted, so that a missing frame ends the test before index 1 is read past the end.
    ASSERT_EQ(seen.themes.size(), 2u);
    EXPECT_EQ(seen.themes[1], toolkit::Theme::dark);
    EXPECT_EQ(seen.pixels_per_point[1], 1.5f);
}

TEST_F(WindowEventsTest, PointerReachesTheFrameInPointsAtScaleAndZoomButAsksForNoFrame) {
    layer.window.info.scale_factor = 2.0f;
    toolkit::KeyEvent zoom_in;
    zoom_in.character = U'+';
    zoom_in.modifiers.ctrl = true;
    runner->key(zoom_in);
    ASSERT_TRUE(layer.turn(*runner));  // asks for the zoom...
    ASSERT_TRUE(layer.turn(*runner));  // ...in force here
    // Taken from the frame, not written out, so the test holds whatever the zoom step is; above 2
    // shows that zoom multiplies the window's scale.
    const float pixels_per_point = seen.pixels_per_point.back();
    ASSERT_GT(pixels_per_point, 2.0f);
    EXPECT_EQ(seen.pointers.back(), std::nullopt);

    // The y above the client area must come through negative, not held to 0: at 2.5 pixels per
    // point, for example, (300, -12) would become (120, -4.8).
    runner->pointer_moved(PixelPosition{300, -12});
    EXPECT_FALSE(layer.turn(*runner));  // hover changes nothing on screen
    // A move asks for no frame, so another event has to bring one before the stored position can
    // be seen.
    runner->window_info_changed();
    ASSERT_TRUE(layer.turn(*runner));
    ASSERT_TRUE(seen.pointers.back().has_value());
    EXPECT_FLOAT_EQ(seen.pointers.back()->x, 300.0f / pixels_per_point);
    EXPECT_FLOAT_EQ(seen.pointers.back()->y, -12.0f / pixels_per_point);

    runner->pointer_moved(std::nullopt);  // left the window
    runner->window_info_changed();
    ASSERT_TRUE(layer.turn(*runner));
    EXPECT_EQ(seen.pointers.back(), std::nullopt);
}

TEST_F(WindowEventsTest, FirstTreeRequestBuildsATreeAtOnceAndForGood) {
    ASSERT_EQ(layer.window.trees, std::vector<std::size_t>{0});  // nothing before a client asks
    runner->access_tree_requested();
    // Drawn at once, inside the request, not at the next turn of the loop.
    ASSERT_EQ(layer.window.trees.size(), 2u);
    EXPECT_EQ(layer.window.trees[1], 1u);  // the root; this app registers no widget
    // An ordinary frame with no second request behind it must still carry a tree.
    runner->window_info_changed();
    ASSERT_TRUE(layer.turn(*runner));
    EXPECT_GT(layer.window.trees.back(), 0u);  // building never turns off
}

TEST_F(WindowEventsTest, ActionRequestsBecomeInputOfTheNextFrame) {
    // The request asks for its own frame, so the turn draws without window_info_changed().
    runner->access_action_requested({toolkit::root_node_id, 1});
    ASSERT_TRUE(layer.turn(*runner));
    EXPECT_EQ(seen.access_actions.back(), 1u);
    runner->window_info_changed();
    ASSERT_TRUE(layer.turn(*runner));
    EXPECT_EQ(seen.access_actions.back(), 0u);  // taken once only
}

TEST_F(WindowEventsTest, AFloodOfInputKeepsOneFramesWorthAndTheNextFrameStartsEmpty) {
    toolkit::KeyEvent key;
    key.character = U'a';
    key.pressed = true;
    // All the presses arrive before one turn, so a single frame faces three times its limit.
    for (std::size_t i = 0; i < 3 * limits::max_frame_events; ++i)
        runner->key(key);
    ASSERT_TRUE(layer.turn(*runner));
    EXPECT_EQ(seen.keys.back(), limits::max_frame_events);
    // The excess is dropped, not carried over: one new press makes the next count 1.
    runner->key(key);
    ASSERT_TRUE(layer.turn(*runner));
    EXPECT_EQ(seen.keys.back(), 1u);
}

}  // namespace
}  // namespace runner::testing
