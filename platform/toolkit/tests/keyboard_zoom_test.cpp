// Ctrl with "+", "=", "-" and "0": steps, limits, and what one frame's presses add up to.
#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include "toolkit/context.hpp"
#include "toolkit/keyboard_zoom.hpp"
#include "toolkit/testing/layout_keys.hpp"

namespace toolkit {
namespace {

KeyEvent ctrl(char32_t character, PhysicalKey physical = PhysicalKey::other) {
    KeyEvent k;
    k.character = character;
    k.physical = physical;
    k.modifiers.ctrl = true;
    return k;
}

struct Harness {
    Context ctx;
    int repaints = 0;

    Harness() {
        ctx.set_repaint_callback(
            [](void* u, const RepaintRequest&) { ++static_cast<Harness*>(u)->repaints; }, this);
    }
    // One frame with these key presses; returns the zoom in force at the start of the next frame.
    float frame(std::initializer_list<KeyEvent> keys) {
        RawInput input;
        input.screen_size = ScreenSize{800, 600};
        for (const KeyEvent& k : keys)
            input.events.push_back({Event::Kind::key, k, {}});
        (void)ctx.run(input, [](Context&) {});
        (void)ctx.run(RawInput{}, [](Context&) {});  // applies the pending zoom
        return ctx.zoom_factor();
    }
    void set_zoom(float z) {
        ctx.request_zoom_factor(z);
        (void)ctx.run(RawInput{}, [](Context&) {});
        repaints = 0;
    }
};

TEST(KeyboardZoom, FortyStepsInPassThroughEveryTenthAndLandOnFive) {
    Harness h;
    for (int k = 1; k <= 40; ++k) {
        EXPECT_EQ(h.frame({ctrl(U'+')}), static_cast<float>((10 + k) / 10.0)) << k;
    }
    EXPECT_EQ(h.ctx.zoom_factor(), 5.0f);
}

TEST(KeyboardZoom, EightStepsOutReachOneFifth) {
    Harness h;
    for (int k = 1; k <= 8; ++k)
        h.frame({ctrl(U'-')});
    EXPECT_EQ(h.ctx.zoom_factor(), static_cast<float>(0.2));
}

TEST(KeyboardZoom, ClampedAtBothEndsWithoutRequestOrRepaint) {
    Harness h;
    h.set_zoom(5.0f);
    EXPECT_EQ(h.frame({ctrl(U'+')}), 5.0f);
    EXPECT_EQ(h.repaints, 0);
    h.set_zoom(0.2f);
    EXPECT_EQ(h.frame({ctrl(U'-')}), 0.2f);
    EXPECT_EQ(h.repaints, 0);
    h.set_zoom(1.0f);
    EXPECT_EQ(h.frame({ctrl(U'0')}), 1.0f);  // reset at 1.0 changes nothing
    EXPECT_EQ(h.repaints, 0);
}

TEST(KeyboardZoom, OneFramesPressesCombine) {
    struct Case {
        const char* name;
        float start;
        std::vector<KeyEvent> keys;
        float expected;
    };
    const Case cases[] = {
        // Both steps start from the zoom in force; the zoom-out request replaces the zoom-in one.
        {"plusAndMinus", 1.0f, {ctrl(U'+'), ctrl(U'-')}, 0.9f},
        // At 0.2 the zoom-out asks for the value in force and does nothing: the zoom-in stands.
        {"plusAndMinusAtMinimum", 0.2f, {ctrl(U'+'), ctrl(U'-')}, 0.3f},
        {"resetWinsOverPlus", 2.0f, {ctrl(U'+'), ctrl(U'0')}, 1.0f},
        {"severalPressesOneStep", 1.0f, {ctrl(U'+'), ctrl(U'+'), ctrl(U'=')}, 1.1f},
        {"equalsZoomsIn", 1.0f, {ctrl(U'=')}, 1.1f},
        {"shiftAndAltMayBeHeld",
         1.0f,
         {[] {
             KeyEvent k = ctrl(U'+', PhysicalKey::equal);
             k.modifiers.shift = k.modifiers.alt = true;
             return k;
         }()},
         1.1f},
        {"noCtrlNothing",
         1.0f,
         {[] {
             KeyEvent k = ctrl(U'+');
             k.modifiers.ctrl = false;
             return k;
         }()},
         1.0f},
        {"keyUpNothing",
         1.0f,
         {[] {
             KeyEvent k = ctrl(U'+');
             k.pressed = false;
             return k;
         }()},
         1.0f},
        {"autoRepeatCounts",
         1.0f,
         {[] {
             KeyEvent k = ctrl(U'-');
             k.repeat = true;
             return k;
         }()},
         0.9f},
        // A character the toolkit doesn't know falls back to where the key sits on a US layout.
        {"physicalEqual", 1.0f, {ctrl(U'a', PhysicalKey::equal)}, 1.1f},
        {"physicalNumpadAdd", 1.0f, {ctrl(0, PhysicalKey::numpad_add)}, 1.1f},
        {"physicalNumpadSubtract", 1.0f, {ctrl(0, PhysicalKey::numpad_subtract)}, 0.9f},
        {"physicalNumpad0", 2.0f, {ctrl(0, PhysicalKey::numpad0)}, 1.0f},
        // A known character wins over the key's position: the layout says this key types "-".
        {"characterBeforePosition", 1.0f, {ctrl(U'-', PhysicalKey::equal)}, 0.9f},
    };
    for (const Case& c : cases) {
        Harness h;
        h.set_zoom(c.start);
        RawInput input;
        for (const KeyEvent& k : c.keys)
            input.events.push_back({Event::Kind::key, k, {}});
        (void)h.ctx.run(input, [](Context&) {});
        (void)h.ctx.run(RawInput{}, [](Context&) {});
        EXPECT_EQ(h.ctx.zoom_factor(), c.expected) << c.name;
    }
}

// One rule for every window system: the character the layout types when the zoom knows it, else
// the key's US position, else nothing; a known character wins over any position.
TEST(KeyboardZoom, EachLayoutsKeysZoomByCharacterElseByUsPosition) {
    for (const testing::LayoutKey& k : testing::layout_keys) {
        const KeyEvent e = ctrl(k.character, k.physical);
        EXPECT_EQ(testing::zoom_of(effective_key(e)), k.zoom)
            << k.layout << " " << k.position << (k.shift ? " shifted" : "");
    }
    EXPECT_EQ(effective_key(ctrl(U'\u2212', PhysicalKey::other)), Key::other);  // no look-alikes
    EXPECT_EQ(effective_key(ctrl(0, PhysicalKey::other)), Key::other);
}

TEST(KeyboardZoom, MatchingPressesAreTakenOutOfTheInput) {
    Context ctx;
    std::vector<Event> events = {{Event::Kind::key, ctrl(U'+'), {}},
                                 {Event::Kind::key, ctrl(U'a'), {}},
                                 {Event::Kind::key, ctrl(U'+'), {}}};
    (void)ctx.run(RawInput{}, [&](Context& c) { apply_keyboard_zoom(c, events); });
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].key.character, U'a');
}

}  // namespace
}  // namespace toolkit
