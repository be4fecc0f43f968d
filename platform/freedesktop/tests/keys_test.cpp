// Key translation against real keymaps compiled from the system's XKB data, over the layouts of
// the toolkit's key table: what each key types and where it sits.
#include "freedesktop/keys.hpp"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "toolkit/testing/layout_keys.hpp"

namespace {

using toolkit::PhysicalKey;

// Evdev keycodes (X keycodes) of the keys involved.
constexpr xkb_keycode_t kc_equal = 21, kc_kp_0 = 90;

struct Keymap {
    // "us" or, with a variant, "us(dvorak)".
    explicit Keymap(const std::string& name) {
        const std::size_t open = name.find('(');
        const std::string layout = name.substr(0, open);
        const std::string variant =
            open == std::string::npos ? "" : name.substr(open + 1, name.size() - open - 2);
        context.reset(xkb_context_new(XKB_CONTEXT_NO_ENVIRONMENT_NAMES));
        xkb_rule_names names{"evdev", "pc105", layout.c_str(), variant.c_str(), ""};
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

// Ctrl with each key of the table, as its layout types it: the character at the key's level and
// its US position, and so the zoom the table names.
TEST(Keys, EachLayoutsKeysByCharacterAndUsPosition) {
    std::map<std::string, Keymap> keymaps;
    for (const toolkit::testing::LayoutKey& k : toolkit::testing::layout_keys) {
        Keymap& keymap = keymaps.try_emplace(k.layout, k.layout).first->second;
        ASSERT_TRUE(keymap.state) << "XKB data missing for " << k.layout;
        const xkb_keycode_t keycode = xkb_keymap_key_by_name(keymap.keymap.get(), k.position);
        SCOPED_TRACE(::testing::Message()
                     << k.layout << " " << k.position << (k.shift ? " shifted" : ""));
        ASSERT_NE(keycode, XKB_KEYCODE_INVALID);
        const toolkit::KeyEvent e = keymap.press(keycode, true, k.shift);
        EXPECT_EQ(static_cast<std::uint32_t>(e.character), static_cast<std::uint32_t>(k.character));
        EXPECT_EQ(e.physical, k.physical);
        EXPECT_EQ(toolkit::testing::zoom_of(toolkit::effective_key(e)), k.zoom);
        EXPECT_TRUE(e.modifiers.ctrl);
        EXPECT_EQ(e.modifiers.shift, k.shift);
        EXPECT_TRUE(e.pressed);
    }
}

TEST(Keys, KeypadZeroWithNumLockOffFallsBackToItsPosition) {
    Keymap us("us");
    ASSERT_TRUE(us.state);
    const toolkit::KeyEvent e = us.press(kc_kp_0, true);  // KP_Insert without Num Lock
    EXPECT_EQ(e.character, U'\0');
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
