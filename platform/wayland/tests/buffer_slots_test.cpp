// The program's own buffers on Wayland: bounded whatever the compositor does, each filled with
// what changed since it was last filled, the compositor told what changed since the last buffer
// it was given.
#include "wayland/buffer_slots.hpp"

#include <gtest/gtest.h>

namespace wayland {
namespace {

using Action = BufferSlots::Action;
using toolkit::PixelRect;

constexpr PixelRect whole{0, 0, 800, 600};

// Picks, makes the buffer where asked, fills it; the fill.
BufferSlots::Fill present(BufferSlots& slots, std::size_t* slot = nullptr) {
    const auto pick = slots.pick();
    EXPECT_TRUE(pick.has_value());
    if (!pick) return {};
    if (pick->action != Action::use) slots.created(pick->slot);
    if (slot) *slot = pick->slot;
    return slots.fill(pick->slot);
}

TEST(BufferSlots, ACompositorThatNeverReleasesGetsAFixedNumberThenNone) {
    BufferSlots slots;
    slots.picture_size({800, 600});
    for (std::size_t i = 0; i < BufferSlots::most; ++i) {
        slots.picture_changed({10, 10, 20, 20});
        std::size_t slot = 99;
        present(slots, &slot);
        EXPECT_EQ(slot, i);
    }
    slots.picture_changed({10, 10, 20, 20});
    EXPECT_FALSE(slots.pick().has_value());
    // A change made while every buffer is held is shown with the next present.
    slots.picture_changed({30, 30, 40, 40});
    slots.released(1);
    std::size_t slot = 99;
    const auto fill = present(slots, &slot);
    EXPECT_EQ(slot, 1u);
    EXPECT_EQ(fill.damage, (PixelRect{10, 10, 40, 40}));
    // Buffer 1 was filled two presents ago: every change since is copied into it.
    EXPECT_EQ(fill.copy, (PixelRect{10, 10, 40, 40}));
}

TEST(BufferSlots, EachBufferGetsWhatChangedSinceItWasFilled) {
    BufferSlots slots;
    slots.picture_size({800, 600});
    std::size_t first = 0, second = 0;
    EXPECT_EQ(present(slots, &first).copy, whole);  // a new buffer is copied whole
    EXPECT_EQ(present(slots, &second).copy, whole);
    slots.released(first);
    slots.picture_changed({100, 100, 150, 150});
    const auto a = present(slots);  // back to the first: one change behind
    EXPECT_EQ(a.copy, (PixelRect{100, 100, 150, 150}));
    EXPECT_EQ(a.damage, (PixelRect{100, 100, 150, 150}));
    slots.released(second);
    slots.picture_changed({200, 200, 250, 250});
    const auto b = present(slots);  // the second misses both changes
    EXPECT_EQ(b.copy, (PixelRect{100, 100, 250, 250}));
    EXPECT_EQ(b.damage, (PixelRect{200, 200, 250, 250}));
    // Nothing changed: nothing to copy or name.
    slots.released(first);
    const auto c = present(slots);
    EXPECT_TRUE(c.damage.empty());
}

TEST(BufferSlots, ANewSizeMakesFreeBuffersAnewAndKeepsHeldOnesUntilReleased) {
    BufferSlots slots;
    slots.picture_size({800, 600});
    std::size_t a = 0, b = 0, c = 0;
    present(slots, &a);
    present(slots, &b);
    present(slots, &c);
    slots.released(a);
    slots.released(b);
    slots.picture_size({640, 480});
    slots.picture_changed({0, 0, 10, 10});
    const auto pick = slots.pick();
    ASSERT_TRUE(pick.has_value());
    EXPECT_EQ(pick->action, Action::recreate);
    slots.created(pick->slot);
    const auto fill = slots.fill(pick->slot);
    EXPECT_EQ(fill.copy, (PixelRect{0, 0, 640, 480}));
    EXPECT_EQ(fill.damage, (PixelRect{0, 0, 640, 480}));
    // The held buffer of the old size is not reused, nor a fourth made.
    const auto next = slots.pick();
    ASSERT_TRUE(next.has_value());
    EXPECT_EQ(next->action, Action::recreate);
    slots.created(next->slot);
    slots.fill(next->slot);
    EXPECT_FALSE(slots.pick().has_value());
}

}  // namespace
}  // namespace wayland
