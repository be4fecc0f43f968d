/*
 * Drives the icon step by hand against a fake window: a test sets flags in the shared state, calls
 * run, then compares the step's state and the journal of icon calls. While no window is active the
 * step stays in try_again and touches nothing; with one active it either sets the big and the
 * small icon in that order or ends in given_up.
 */
#include "runner/icon_step.hpp"

#include <gtest/gtest.h>

#include "runner/testing/fake_window_layer.hpp"

namespace runner::testing {
namespace {

class SizedImages final : public IconImages {
  public:
    // -1 equals no side the step asks for, so images succeed unless a test names 32 or 16.
    int fail_side = -1;
    IconImage image_at_size(int side) override {
        if (side == fail_side) return {};
        const auto s = static_cast<std::uint32_t>(side);
        return {std::vector<std::uint8_t>(std::size_t{4} * s * s, 1), s, s};
    }
};

struct IconFixture : ::testing::Test {
    // Members are built in declaration order, so the journal and the state must precede the window
    // made from them.
    Journal journal;
    FakeWindowState state;
    FakeWindow window{journal, state};
};

TEST_F(IconFixture, TriesAgainWhileTheThreadHasNoActiveWindow) {
    IconStep step(std::make_unique<SizedImages>());
    for (int i = 0; i < 3; ++i)
        step.run(window);
    EXPECT_EQ(step.state(), IconState::try_again);
    EXPECT_TRUE(journal.entries.empty());
    state.active = true;
    step.run(window);
    EXPECT_EQ(step.state(), IconState::set);
    EXPECT_EQ(journal.entries, (std::vector<std::string>{"icon big", "icon small"}));
}

TEST_F(IconFixture, EitherIconFailingGivesUpForGood) {
    struct Case {
        const char* name;
        int fail_side;
        bool refuse;
        std::vector<std::string> calls;
    };
    // The big icon goes first: if side 32 fails nothing is journalled, while a failure at 16 comes
    // after "icon big".
    const Case cases[] = {
        {"big image fails", 32, false, {}},
        {"small image fails", 16, false, {"icon big"}},
        {"system refuses", -1, true, {"icon big"}},
    };
    for (const Case& c : cases) {
        // Both belong to the fixture, so one case's entries and flags would leak into the next.
        journal.entries.clear();
        state = {};
        state.active = true;
        state.refuse_icon = c.refuse;
        auto images = std::make_unique<SizedImages>();
        images->fail_side = c.fail_side;
        IconStep step(std::move(images));
        step.run(window);
        EXPECT_EQ(step.state(), IconState::given_up) << c.name;
        EXPECT_EQ(journal.entries, c.calls) << c.name;
        step.run(window);  // never tried again
        EXPECT_EQ(journal.entries, c.calls) << c.name;
    }
}

TEST_F(IconFixture, NoImageGivesUpOnceAWindowIsActive) {
    IconStep step(nullptr);
    step.run(window);
    EXPECT_EQ(step.state(), IconState::try_again);
    state.active = true;
    step.run(window);
    EXPECT_EQ(step.state(), IconState::given_up);
}

}  // namespace
}  // namespace runner::testing
