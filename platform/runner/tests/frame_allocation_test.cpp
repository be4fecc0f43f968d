// Once buffers have grown, the runner's part of a frame allocates nothing: input, repaint
// scheduling, the frame steps. Every allocation in this executable is counted through the
// replaceable global operator new, so the fakes record nothing while frames are counted.
#include <gtest/gtest.h>

#include "common/testing/allocation_counter.hpp"
#include "runner/runner.hpp"
#include "runner/testing/fake_window_layer.hpp"

namespace runner::testing {
namespace {

class SpinningApp final : public App {
  public:
    int frames = 0;
    void update(toolkit::Context& ctx, AppFrame&) override {
        ++frames;
        ctx.request_repaint();
    }
};

TEST(FrameAllocation, NoneInTheRunnerOnceBuffersHaveGrown) {
    FakeWindowLayer layer;
    layer.window.info.focused = true;
    SpinningApp* app = nullptr;
    AppFactory factory = [&app](const CreationContext&) -> AppResult {
        auto a = std::make_unique<SpinningApp>();
        app = a.get();
        std::unique_ptr<App> result = std::move(a);
        return result;
    };
    Runner r(layer, "Velomire", Settings{}, std::move(factory), layer.services());
    r.resumed();
    ASSERT_NE(app, nullptr);
    layer.journal.record = false;

    toolkit::KeyEvent key;
    key.character = U'a';
    const auto frame_with_input = [&] {
        r.key(key);
        r.pointer_moved(PixelPosition{12, 34});
        layer.turn(r);
        layer.advance(0.016);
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
}  // namespace runner::testing
