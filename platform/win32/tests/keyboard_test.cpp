#include "win32/keyboard.hpp"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "toolkit/testing/layout_keys.hpp"

namespace win32 {
namespace {

using toolkit::PhysicalKey;

// The set-1 scan code of a key by its ISO position, as the keyboard sends it on every layout.
UINT scan_code(std::string_view position) {
    if (position == "KP0") return 0x52;
    if (position == "KPAD") return 0x4e;
    if (position == "KPSU") return 0x4a;
    const UINT column = static_cast<UINT>(std::stoi(std::string(position.substr(2))));
    switch (position[1]) {
        case 'E':
            return 0x01 + column;  // AE01 "1" is 0x02
        case 'D':
            return 0x0f + column;  // AD01 "Q" is 0x10
        case 'C':
            return 0x1d + column;  // AC01 "A" is 0x1e
        default:
            return 0x2b + column;  // AB01 "Z" is 0x2c
    }
}

LPARAM key_down_flags(UINT scan, bool extended = false) {
    return static_cast<LPARAM>(1 | (scan << 16) | (extended ? 1u << 24 : 0u));
}

// Each key of the toolkit's table as Windows reports it: the layout's character beside the scan
// code, which names the same US position as the Linux layers' key names.
TEST(Keyboard, EachLayoutsKeysByCharacterAndScanCode) {
    for (const toolkit::testing::LayoutKey& k : toolkit::testing::layout_keys) {
        SCOPED_TRACE(::testing::Message()
                     << k.layout << " " << k.position << (k.shift ? " shifted" : ""));
        const toolkit::KeyEvent e = key_event(WM_KEYDOWN, key_down_flags(scan_code(k.position)),
                                              k.character, {true, k.shift, false});
        EXPECT_EQ(e.physical, k.physical);
        EXPECT_EQ(toolkit::testing::zoom_of(toolkit::effective_key(e)), k.zoom);
        EXPECT_TRUE(e.modifiers.ctrl);
        EXPECT_TRUE(e.pressed);
        EXPECT_FALSE(e.repeat);
    }
}

TEST(Keyboard, ExtendedScanCodesAreOtherKeys) {
    EXPECT_EQ(physical_key_from_scan_code(0x52, false), PhysicalKey::numpad0);
    EXPECT_EQ(physical_key_from_scan_code(0x52, true), PhysicalKey::other);  // Insert
    EXPECT_EQ(physical_key_from_scan_code(0x35, true), PhysicalKey::other);  // keypad "/"
}

TEST(Keyboard, PressReleaseAndAutoRepeatComeFromTheMessage) {
    const LPARAM repeat_bit = static_cast<LPARAM>(1) << 30;
    EXPECT_TRUE(key_event(WM_KEYDOWN, repeat_bit, U'0', {}).repeat);
    EXPECT_TRUE(key_event(WM_SYSKEYDOWN, 0, U'0', {}).pressed);
    const toolkit::KeyEvent up = key_event(WM_KEYUP, repeat_bit, U'0', {});
    EXPECT_FALSE(up.pressed);
    EXPECT_FALSE(up.repeat);
    EXPECT_FALSE(key_event(WM_SYSKEYUP, 0, U'0', {}).pressed);
}

}  // namespace
}  // namespace win32
