// The core protocol's keyboard, as a client without XKB reads it: the server's mappings made the
// way an XKB server makes them for such clients, from the system's XKB data, and by hand where a
// rule of the protocol or a hostile reply is the point.
#include "x11/core_keymap.hpp"

#include <gtest/gtest.h>
#include <xkbcommon/xkbcommon.h>

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "toolkit/testing/layout_keys.hpp"

namespace {

using x11::CoreKeymap;

constexpr std::uint16_t shift = 1u << 0, lock = 1u << 1, control = 1u << 2, mod2 = 1u << 4,
                        mod5 = 1u << 7;

// The modifier mapping of an X server with XKB's evdev rules (`xmodmap -pm`): Shift, Lock
// (Caps_Lock), Control, Mod1 (Alt), Mod2 (Num_Lock), Mod3, Mod4 (Super), Mod5 (level three and
// Mode_switch), four keycodes each.
const std::vector<std::uint8_t> evdev_modifiers = {
    50, 62, 0, 0, 66, 0, 0, 0, 37,  105, 0,   0,   64, 108, 205, 0,
    77, 0,  0, 0, 0,  0, 0, 0, 133, 134, 206, 207, 92, 203, 0,   0,
};

// The core keyboard mapping an XKB server hands a client that does not use XKB: per keycode
// group 1's two levels, group 2's (group 1's again in a one-group layout), then group 1's third
// and fourth level.
struct ServerMapping {
    explicit ServerMapping(const std::string& name) {
        const std::size_t open = name.find('(');
        const std::string layout = name.substr(0, open);
        const std::string variant =
            open == std::string::npos ? "" : name.substr(open + 1, name.size() - open - 2);
        std::unique_ptr<xkb_context, decltype(&xkb_context_unref)> context(
            xkb_context_new(XKB_CONTEXT_NO_ENVIRONMENT_NAMES), &xkb_context_unref);
        xkb_rule_names names{"evdev", "pc105", layout.c_str(), variant.c_str(), ""};
        keymap.reset(xkb_keymap_new_from_names(context.get(), &names, XKB_KEYMAP_COMPILE_NO_FLAGS));
        if (!keymap) return;
        constexpr std::pair<xkb_layout_index_t, xkb_level_index_t> slots[] = {
            {0, 0}, {0, 1}, {1, 0}, {1, 1}, {0, 2}, {0, 3}};
        for (xkb_keycode_t keycode = 8; keycode < 256; ++keycode) {
            const xkb_layout_index_t groups = xkb_keymap_num_layouts_for_key(keymap.get(), keycode);
            for (const auto& [group, level] : slots) {
                const xkb_keysym_t* syms = nullptr;
                const int n = groups == 0 ? 0
                                          : xkb_keymap_key_get_syms_by_level(
                                                keymap.get(), keycode, group < groups ? group : 0,
                                                level, &syms);
                keysyms.push_back(n > 0 ? syms[0] : XKB_KEY_NoSymbol);
            }
        }
    }
    std::optional<CoreKeymap> core() const {
        return CoreKeymap::from_replies(8, 6, keysyms, 4, evdev_modifiers);
    }

    std::unique_ptr<xkb_keymap, decltype(&xkb_keymap_unref)> keymap{nullptr, &xkb_keymap_unref};
    std::vector<std::uint32_t> keysyms;
};

// Ctrl with each key of the toolkit's table, read from the core mapping: what XKB's own path
// reports for the same keys (freedesktop's test), so a remote display zooms alike.
TEST(CoreKeymap, EachLayoutsKeysAsWithXkb) {
    std::map<std::string, std::pair<ServerMapping, std::optional<CoreKeymap>>> servers;
    for (const toolkit::testing::LayoutKey& k : toolkit::testing::layout_keys) {
        auto it = servers.find(k.layout);
        if (it == servers.end()) {
            ServerMapping mapping(k.layout);
            std::optional<CoreKeymap> core = mapping.core();
            it = servers.emplace(k.layout, std::pair{std::move(mapping), std::move(core)}).first;
        }
        const auto& [mapping, core] = it->second;
        ASSERT_TRUE(mapping.keymap && core) << "no core keymap for " << k.layout;
        SCOPED_TRACE(::testing::Message()
                     << k.layout << " " << k.position << (k.shift ? " shifted" : ""));
        const xkb_keycode_t keycode = xkb_keymap_key_by_name(mapping.keymap.get(), k.position);
        ASSERT_LT(keycode, 256u);
        const toolkit::KeyEvent e = core->translate(static_cast<std::uint8_t>(keycode),
                                                    control | (k.shift ? shift : 0), true, false);
        EXPECT_EQ(static_cast<std::uint32_t>(e.character), static_cast<std::uint32_t>(k.character));
        EXPECT_EQ(e.physical, k.physical);
        EXPECT_EQ(toolkit::testing::zoom_of(toolkit::effective_key(e)), k.zoom);
        EXPECT_TRUE(e.modifiers.ctrl);
        EXPECT_EQ(e.modifiers.shift, k.shift);
        EXPECT_FALSE(e.modifiers.alt);
    }
}

// The protocol's rules for a list and the state, on a mapping made by hand: one keysym per
// keycode from 8 on, then two more keycodes' lists.
TEST(CoreKeymap, ListsAndModifiersByTheProtocolsRules) {
    constexpr std::uint8_t kc_a = 10, kc_kp1 = 11, kc_two_groups = 12, kc_short = 13, kc_caps = 14,
                           kc_mode = 15, kc_num = 16, kc_shift_lock = 17;
    std::vector<std::uint32_t> keysyms(4 * 10, XKB_KEY_NoSymbol);
    const auto set = [&](std::uint8_t keycode, std::vector<std::uint32_t> list) {
        for (std::size_t i = 0; i < list.size(); ++i)
            keysyms[(keycode - 8) * 4 + i] = list[i];
    };
    set(kc_a, {XKB_KEY_a});                       // "a": a A a A
    set(kc_kp1, {XKB_KEY_KP_End, XKB_KEY_KP_1});  // a keypad key
    set(kc_two_groups, {XKB_KEY_e, XKB_KEY_E, XKB_KEY_Cyrillic_u, XKB_KEY_NoSymbol});
    set(kc_short, {XKB_KEY_equal, XKB_KEY_plus, XKB_KEY_minus});  // "K1 K2 K3": group 2 is K3
    set(kc_caps, {XKB_KEY_Caps_Lock});
    set(kc_mode, {XKB_KEY_Mode_switch});
    set(kc_num, {XKB_KEY_Num_Lock});
    set(kc_shift_lock, {XKB_KEY_Shift_Lock});
    // Lock holds Caps_Lock, Mod2 Num_Lock, Mod5 Mode_switch; one keycode per modifier.
    std::vector<std::uint8_t> modifiers = {0, kc_caps, 0, 0, kc_num, 0, 0, kc_mode};
    const std::optional<CoreKeymap> map = CoreKeymap::from_replies(8, 4, keysyms, 1, modifiers);
    ASSERT_TRUE(map);

    struct Case {
        std::uint8_t keycode;
        std::uint16_t state;
        std::uint32_t keysym;
    };
    const Case cases[] = {
        {kc_a, 0, XKB_KEY_a},
        {kc_a, shift, XKB_KEY_A},
        {kc_a, lock, XKB_KEY_A},          // Caps Lock
        {kc_a, shift | lock, XKB_KEY_A},  // Caps Lock and Shift: still upper case
        {kc_a, mod5, XKB_KEY_a},          // group 2 of a one-keysym list
        {kc_short, lock, XKB_KEY_equal},  // Caps Lock leaves what has no case
        {kc_short, shift, XKB_KEY_plus},
        {kc_short, mod5, XKB_KEY_minus},
        {kc_short, mod5 | shift, XKB_KEY_minus},
        {kc_two_groups, mod5, XKB_KEY_Cyrillic_u},
        {kc_two_groups, mod5 | shift, XKB_KEY_Cyrillic_U},  // upper case stands in for NoSymbol
        {kc_kp1, 0, XKB_KEY_KP_End},
        {kc_kp1, mod2, XKB_KEY_KP_1},  // Num Lock
        {kc_kp1, mod2 | shift, XKB_KEY_KP_End},
        {kc_kp1, mod2 | lock, XKB_KEY_KP_1},  // Caps Lock is not Shift Lock
        {kc_kp1, shift, XKB_KEY_KP_1},
        {9, shift, XKB_KEY_NoSymbol},  // a keycode with nothing
    };
    for (const Case& c : cases) {
        EXPECT_EQ(map->keysym(c.keycode, c.state), c.keysym)
            << "keycode " << int{c.keycode} << " state " << c.state;
    }

    // Lock as Shift Lock: the second keysym, also on the keypad under Num Lock.
    modifiers[1] = kc_shift_lock;
    const std::optional<CoreKeymap> shift_lock =
        CoreKeymap::from_replies(8, 4, keysyms, 1, modifiers);
    ASSERT_TRUE(shift_lock);
    EXPECT_EQ(shift_lock->keysym(kc_short, lock), XKB_KEY_plus);
    EXPECT_EQ(shift_lock->keysym(kc_kp1, mod2 | lock), XKB_KEY_KP_End);
    // Lock holding neither: ignored.
    modifiers[1] = 0;
    EXPECT_EQ(CoreKeymap::from_replies(8, 4, keysyms, 1, modifiers)->keysym(kc_a, lock), XKB_KEY_a);
}

TEST(CoreKeymap, RepliesThatDoNotFitAreRefused) {
    const std::vector<std::uint32_t> keysyms(2 * 248, XKB_KEY_a);
    const std::vector<std::uint8_t> modifiers(8 * 2, 0);
    struct Case {
        const char* what;
        std::uint8_t first_keycode, per_keycode;
        std::size_t keysym_count;
        std::uint8_t per_modifier;
        std::size_t modifier_count;
    };
    const Case refused[] = {
        {"keycode below 8", 7, 2, 2 * 248, 2, 16},
        {"no keysyms per keycode", 8, 0, 2 * 248, 2, 16},
        {"keysyms not whole keycodes", 8, 2, 2 * 248 - 1, 2, 16},
        {"keycodes beyond 255", 9, 2, 2 * 248, 2, 16},
        {"modifier keycodes short of the count", 8, 2, 2 * 248, 2, 15},
    };
    for (const Case& c : refused) {
        EXPECT_FALSE(CoreKeymap::from_replies(c.first_keycode, c.per_keycode,
                                              {keysyms.data(), c.keysym_count}, c.per_modifier,
                                              {modifiers.data(), c.modifier_count}))
            << c.what;
    }
    // The most the protocol can say: 255 keysyms per keycode (only four mean anything), 255
    // keycodes per modifier, keycodes 8 to 255.
    const std::vector<std::uint32_t> wide(255 * 248, XKB_KEY_0);
    const std::vector<std::uint8_t> every_modifier(8 * 255, 255);
    const std::optional<CoreKeymap> map =
        CoreKeymap::from_replies(8, 255, wide, 255, every_modifier);
    ASSERT_TRUE(map);
    EXPECT_EQ(map->translate(255, control, true, false).character, U'0');
    EXPECT_TRUE(CoreKeymap::from_replies(8, 2, {keysyms.data(), 0}, 0, {}));  // an empty keyboard
}

}  // namespace
