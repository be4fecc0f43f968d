// Key translation against real keymaps compiled from the system's XKB data: where "+", "=", "-"
// and "0" sit differs between a US and a German layout.
#include "freedesktop/keys.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string_view>

namespace {

using toolkit::Key;
using toolkit::PhysicalKey;

// Evdev keycodes (X keycodes) of the keys involved.
constexpr xkb_keycode_t kc_0 = 19, kc_minus = 20, kc_equal = 21, kc_bracketright = 35,
                        kc_slash = 61, kc_kp_subtract = 82, kc_kp_add = 86, kc_kp_0 = 90, kc_a = 38;

struct Keymap {
    explicit Keymap(const char* layout) {
        context.reset(xkb_context_new(XKB_CONTEXT_NO_ENVIRONMENT_NAMES));
        xkb_rule_names names{"evdev", "pc105", layout, "", ""};
        keymap.reset(xkb_keymap_new_from_names(context.get(), &names, XKB_KEYMAP_COMPILE_NO_FLAGS));
        if (keymap) state.reset(xkb_state_new(keymap.get()));
    }
    // The modifier state of an event: Ctrl and Shift as the X server reports them.
    toolkit::KeyEvent press(xkb_keycode_t keycode, bool ctrl, bool shift = false) {
        const xkb_mod_mask_t mods =
            (ctrl ? 1u << xkb_keymap_mod_get_index(keymap.get(), XKB_MOD_NAME_CTRL) : 0u) |
            (shift ? 1u << xkb_keymap_mod_get_index(keymap.get(), XKB_MOD_NAME_SHIFT) : 0u);
        xkb_state_update_mask(state.get(), mods, 0, 0, 0, 0, 0);
        return freedesktop::translate_key(state.get(), keycode, true, false);
    }

    struct ContextFree {
        void operator()(xkb_context* c) const { xkb_context_unref(c); }
    };
    struct KeymapFree {
        void operator()(xkb_keymap* k) const { xkb_keymap_unref(k); }
    };
    struct StateFree {
        void operator()(xkb_state* s) const { xkb_state_unref(s); }
    };
    std::unique_ptr<xkb_context, ContextFree> context;
    std::unique_ptr<xkb_keymap, KeymapFree> keymap;
    std::unique_ptr<xkb_state, StateFree> state;
};

// Ctrl with each key, as each layout types it: the character first, the US position beside it.
TEST(Keys, ByLayoutCharacterAndUsPosition) {
    struct Case {
        const char* layout;
        xkb_keycode_t keycode;
        bool shift;
        Key key;
        PhysicalKey physical;
    };
    const Case cases[] = {
        {"us", kc_equal, false, Key::equals, PhysicalKey::equal},
        {"us", kc_equal, true, Key::plus, PhysicalKey::equal},  // Shift and "=" types "+"
        {"us", kc_minus, false, Key::minus, PhysicalKey::minus},
        {"us", kc_0, false, Key::digit0, PhysicalKey::digit0},
        {"us", kc_kp_add, false, Key::plus, PhysicalKey::numpad_add},
        {"us", kc_kp_subtract, false, Key::minus, PhysicalKey::numpad_subtract},
        {"us", kc_a, false, Key::other, PhysicalKey::other},
        {"de", kc_bracketright, false, Key::plus, PhysicalKey::other},  // "+" right of "Ü"
        {"de", kc_0, true, Key::equals, PhysicalKey::digit0},           // Shift and "0" types "="
        {"de", kc_0, false, Key::digit0, PhysicalKey::digit0},
        {"de", kc_slash, false, Key::minus, PhysicalKey::other},  // "-" where US has "/"
        // The US "=" key is a dead accent here: no character the toolkit knows, so its US
        // position speaks for it.
        {"de", kc_equal, false, Key::other, PhysicalKey::equal},
        {"de", kc_minus, false, Key::other, PhysicalKey::minus},  // "ß"
    };
    Keymap us("us");
    Keymap de("de");
    ASSERT_TRUE(us.state && de.state) << "XKB data missing";
    for (const Case& c : cases) {
        Keymap& keymap = std::string_view(c.layout) == "us" ? us : de;
        const toolkit::KeyEvent e = keymap.press(c.keycode, true, c.shift);
        SCOPED_TRACE(::testing::Message()
                     << c.layout << " keycode " << c.keycode << (c.shift ? " shifted" : ""));
        EXPECT_EQ(e.key, c.key);
        EXPECT_EQ(e.physical, c.physical);
        EXPECT_TRUE(e.modifiers.ctrl);
        EXPECT_EQ(e.modifiers.shift, c.shift);
        EXPECT_TRUE(e.pressed);
    }
}

TEST(Keys, KeypadZeroWithNumLockOffFallsBackToItsPosition) {
    Keymap us("us");
    ASSERT_TRUE(us.state);
    const toolkit::KeyEvent e = us.press(kc_kp_0, true);  // KP_Insert without Num Lock
    EXPECT_EQ(e.key, Key::other);
    EXPECT_EQ(e.physical, PhysicalKey::numpad0);
}

TEST(Keys, ReleaseIsNeverARepeat) {
    Keymap us("us");
    ASSERT_TRUE(us.state);
    EXPECT_TRUE(freedesktop::translate_key(us.state.get(), kc_equal, true, true).repeat);
    const toolkit::KeyEvent up = freedesktop::translate_key(us.state.get(), kc_equal, false, true);
    EXPECT_FALSE(up.pressed);
    EXPECT_FALSE(up.repeat);
}

}  // namespace
