// Frames paced to the display, through the fake window layer on a fake clock: presents that return
// at once hold frames to one per refresh period, presents that wait hold nothing back, input that
// arrives while a frame is held is taken at once, and a clock that jumps makes neither a burst of
// frames nor a stall.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <random>

#include "runner/frame_pacer.hpp"
#include "runner/runner.hpp"
#include "runner/testing/fake_window_layer.hpp"

namespace runner::testing {
namespace {

using namespace std::chrono_literals;

struct Seen {
    std::vector<Clock::time_point> starts;  // the loop's clock at each frame
    std::vector<double> times;              // the animation's time at each frame
    std::vector<std::size_t> events;        // input events each frame received
};

// Asks for the next frame at once, as a spinner does; building a frame runs `building`.
class SpinningApp final : public App {
  public:
    SpinningApp(FakeWindowLayer& layer, Seen& seen, const std::function<void()>& building)
        : layer_(layer), seen_(seen), building_(building) {}
    void update(toolkit::Context& ctx, AppFrame&) override {
        seen_.starts.push_back(layer_.now());
        seen_.times.push_back(ctx.time());
        seen_.events.push_back(ctx.events().size());
        ctx.request_repaint();
        if (building_) building_();
    }

  private:
    FakeWindowLayer& layer_;
    Seen& seen_;
    const std::function<void()>& building_;
};

Clock::duration seconds(double s) {
    return std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(s));
}

class FramePacingTest : public ::testing::Test {
  protected:
    FramePacingTest() {
        fresh_runner();
        presents_return_at_once();
    }

    // A runner not yet started, for each case of a table; the clock goes on.
    void fresh_runner() {
        runner.reset();
        seen = {};
        AppFactory factory = [this](const CreationContext&) -> AppResult {
            std::unique_ptr<App> app = std::make_unique<SpinningApp>(layer, seen, building);
            return app;
        };
        runner = std::make_unique<Runner>(layer, "Velomire", Settings{}, std::move(factory),
                                          layer.services());
    }

    // Handing a frame over costs a little and waits for nothing (Xvfb, remote desktops).
    void presents_return_at_once() {
        layer.window.on_present = [this] { layer.advance(0.0003); };
    }
    // Waits for the display's next refresh, at `hz` from the clock's start.
    std::function<void()> next_refresh(double hz) {
        return [this, hz] {
            const Clock::duration period = seconds(1.0 / hz);
            const Clock::duration since = layer.clock.time_since_epoch();
            layer.clock = Clock::time_point((since / period + 1) * period);
        };
    }

    // The loop as a platform runs it until `end` on the fake clock: posted requests, the wait
    // check, the frame it asked for; otherwise the clock moves to the instant the runner wakes at.
    void spin_until(Clock::time_point end) {
        while (layer.now() < end && !runner->exit_requested()) {
            layer.deliver_posted(*runner);
            const int paints = layer.window.paint_requests;
            const std::optional<Clock::time_point> wake = runner->about_to_wait();
            if (layer.window.paint_requests != paints) {
                runner->redraw_requested();
                continue;
            }
            if (!wake) return;
            ASSERT_GT(*wake, layer.now()) << "the loop would spin without drawing";
            layer.clock = std::min(*wake, end);
        }
    }
    void spin(double s) { spin_until(layer.now() + seconds(s)); }

    // Frames that started in [from, to).
    long frames_between(Clock::time_point from, Clock::time_point to) const {
        return std::count_if(seen.starts.begin(), seen.starts.end(),
                             [&](Clock::time_point t) { return t >= from && t < to; });
    }
    // The shortest and longest time between two frames, from frame `first` on.
    std::pair<Clock::duration, Clock::duration> gaps_from(std::size_t first) const {
        Clock::duration lo = Clock::duration::max(), hi = Clock::duration::zero();
        for (std::size_t i = first + 1; i < seen.starts.size(); ++i) {
            lo = std::min(lo, seen.starts[i] - seen.starts[i - 1]);
            hi = std::max(hi, seen.starts[i] - seen.starts[i - 1]);
        }
        return {lo, hi};
    }

    FakeWindowLayer layer;
    Seen seen;
    std::function<void()> building;  // what building a frame does besides the fake work
    std::unique_ptr<Runner> runner;
};

TEST_F(FramePacingTest, PresentsThatReturnAtOnceGetOneFramePerRefreshPeriod) {
    struct Case {
        double reported_hz;
        double paced_hz;
        double work = 0.0;  // seconds to build a frame
    };
    // What the system reports, and the rate it must give: nonsense stands for 60. Frames that
    // take more than half a period to build are still more than the display shows.
    const Case cases[] = {{60.0, 60.0},   {144.0, 144.0}, {20.0, 20.0},      {0.0, 60.0},
                          {5000.0, 60.0}, {-1.0, 60.0},   {60.0, 60.0, 0.01}};
    for (const Case& c : cases) {
        layer.window.refresh_rate = c.reported_hz;
        building = [this, w = c.work] { layer.advance(w); };
        fresh_runner();
        runner->resumed();
        const Clock::time_point start = layer.now();
        spin(3.0);

        SCOPED_TRACE(c.reported_hz);
        SCOPED_TRACE(c.work);
        EXPECT_TRUE(runner->pacing());
        // After the first, frames are drawn flat out until the runner has seen enough quick
        // presents.
        const Clock::duration flat_out =
            seconds(FramePacer::presents_to_decide * (c.work + 0.0003));
        EXPECT_EQ(frames_between(start, start + flat_out), FramePacer::presents_to_decide);
        const long per_second = frames_between(start + 1s, start + 2s);
        EXPECT_GE(per_second, static_cast<long>(c.paced_hz) - 1);
        EXPECT_LE(per_second, static_cast<long>(c.paced_hz) + 1);
        const auto [shortest, longest] = gaps_from(FramePacer::presents_to_decide + 1);
        EXPECT_GE(shortest, seconds(0.999 / c.paced_hz));
        EXPECT_LE(longest, seconds(1.001 / c.paced_hz));
        // Held in the loop's own wait, never in a sleep that input cannot end.
        EXPECT_TRUE(layer.sleeps.empty());
    }
}

TEST_F(FramePacingTest, PresentsThatWaitAreNeverHeldBackNorSkipped) {
    enum class Wait { in_present, after_pacing_started, in_the_next_frame };
    for (const Wait wait :
         {Wait::in_present, Wait::after_pacing_started, Wait::in_the_next_frame}) {
        SCOPED_TRACE(static_cast<int>(wait));
        layer.window.refresh_rate = 60.0;
        fresh_runner();
        if (wait == Wait::after_pacing_started) {
            presents_return_at_once();
            runner->resumed();
            spin(0.5);
            ASSERT_TRUE(runner->pacing());
            layer.window.on_present = next_refresh(60.0);
        } else if (wait == Wait::in_present) {
            layer.window.on_present = next_refresh(60.0);
            runner->resumed();
        } else {
            // Behind some compositors the present returns at once and the next frame's first
            // drawing call waits for the buffer the display still shows.
            presents_return_at_once();
            building = next_refresh(60.0);
            runner->resumed();
        }
        spin(0.5);  // long enough to see that presents wait
        const std::size_t settled = seen.starts.size();
        const Clock::time_point from = layer.now();
        spin(2.0);

        EXPECT_FALSE(runner->pacing());
        // One frame for every refresh: the display paces, the runner adds no wait of its own.
        EXPECT_NEAR(frames_between(from, from + 2s), 120, 1);
        const auto [shortest, longest] = gaps_from(settled);
        EXPECT_GE(shortest, seconds(0.999 / 60.0));
        EXPECT_LE(longest, seconds(1.001 / 60.0));
    }
}

TEST_F(FramePacingTest, SlowPresentsFromALoadedServerDoNotEndPacing) {
    // A loaded display server makes presents take a quarter period or more without waiting for
    // any display: unsteady on a busy machine, or steady where the server itself is slow.
    std::minstd_rand random(7);
    std::uniform_real_distribution<double> busy(0.0045, 0.014);
    const std::function<void()> unsteady = [&] { layer.advance(busy(random)); };
    const std::function<void()> steady = [this] { layer.advance(0.006); };
    for (const std::function<void()>* slow : {&unsteady, &steady}) {
        SCOPED_TRACE(slow == &steady ? "steady" : "unsteady");
        fresh_runner();
        layer.window.on_present = *slow;
        runner->resumed();
        const Clock::time_point start = layer.now();
        spin(12.0);

        EXPECT_TRUE(runner->pacing());
        // Ending pacing wrongly costs a few frames and makes the next end eight times harder
        // to reach: after the first seconds at most one short burst in 8 seconds.
        EXPECT_LE(frames_between(start, start + 2s), 2 * 60 + 3 * FramePacer::presents_to_decide);
        EXPECT_LE(frames_between(start + 2s, start + 10s), 8 * 60 + FramePacer::presents_to_decide);
        EXPECT_GE(frames_between(start + 2s, start + 10s), 8 * 60 - 8);
    }
}

TEST_F(FramePacingTest, InputWhileAFrameIsHeldIsTakenAtOnce) {
    runner->resumed();
    spin(0.5);
    ASSERT_TRUE(runner->pacing());

    // The loop waits for the next refresh deadline in its own wait...
    const std::optional<Clock::time_point> deadline = runner->about_to_wait();
    ASSERT_TRUE(deadline.has_value());
    ASSERT_GT(*deadline, layer.now());
    const std::size_t frames = seen.starts.size();

    // ...so a key wakes it at once; its frame comes no later than the deadline it had.
    layer.clock += (*deadline - layer.now()) / 2;
    runner->key(toolkit::KeyEvent{});
    const std::optional<Clock::time_point> after_key = runner->about_to_wait();
    ASSERT_TRUE(after_key.has_value());
    EXPECT_LE(*after_key, *deadline);
    spin_until(*deadline + 1ns);
    ASSERT_EQ(seen.starts.size(), frames + 1);
    EXPECT_EQ(seen.events.back(), 1u);

    // A resize and an assistive client's first request are drawn inside the call.
    runner->resized({640, 480});
    EXPECT_EQ(seen.starts.size(), frames + 2);
    runner->access_tree_requested();
    EXPECT_EQ(seen.starts.size(), frames + 3);

    // A close request ends the loop within one period.
    const Clock::time_point asked = layer.now();
    runner->close_requested();
    spin(1.0);
    EXPECT_TRUE(runner->exit_requested());
    EXPECT_LE(seen.starts.back() - asked, limits::refresh_period(60.0));
    EXPECT_TRUE(layer.sleeps.empty());
}

TEST_F(FramePacingTest, AClockThatJumpsMakesNeitherABurstNorAStall) {
    struct Case {
        const char* name;
        Clock::duration jump;
    };
    const Case cases[] = {
        {"back an hour", -1h}, {"suspended for an hour", 1h}, {"back a little", -3ms}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fresh_runner();
        runner->resumed();
        spin(0.5);
        ASSERT_TRUE(runner->pacing());

        const std::size_t before = seen.starts.size();
        layer.clock += c.jump;
        const Clock::time_point from = layer.now();
        spin(1.0);

        // The first frame within one period, then one per period: nothing to catch up on.
        ASSERT_GT(seen.starts.size(), before);
        EXPECT_LE(seen.starts[before] - from, limits::refresh_period(60.0));
        EXPECT_GE(frames_between(from, from + 1s), 59);
        EXPECT_LE(frames_between(from, from + 1s), 61);
        const auto [shortest, longest] = gaps_from(before);
        EXPECT_GE(shortest, seconds(0.5 / 60.0));
        EXPECT_LE(longest, seconds(1.001 / 60.0));
        // The animation's time never runs backwards.
        EXPECT_TRUE(std::is_sorted(seen.times.begin(), seen.times.end()));
    }
}

}  // namespace
}  // namespace runner::testing
