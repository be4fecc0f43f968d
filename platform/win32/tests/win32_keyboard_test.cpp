#include "win32/win32_keyboard.hpp"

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
        // The virtual key says nothing where the scan code names a place.
        const toolkit::KeyEvent e =
            key_event(WM_KEYDOWN, VK_OEM_8, key_down_flags(scan_code(k.position)), k.character,
                      {true, k.shift, false});
        EXPECT_EQ(e.physical, k.physical);
        EXPECT_EQ(toolkit::testing::zoom_of(toolkit::effective_key(e)), k.zoom);
        EXPECT_TRUE(e.modifiers.ctrl);
        EXPECT_TRUE(e.pressed);
        EXPECT_FALSE(e.repeat);
    }
}

TEST(Keyboard, PositionByScanCodeBeforeVirtualKey) {
    struct Case {
        const char* what;
        UINT scan;
        bool extended;
        UINT vk;
        PhysicalKey physical;
    };
    const Case cases[] = {
        {"French \")\": the US \"-\" key, whose code names \"[\"", 0x0c, false, VK_OEM_4,
         PhysicalKey::minus},
        {"keypad 0 with Num Lock off", 0x52, false, VK_INSERT, PhysicalKey::numpad0},
        {"Insert beside the keypad", 0x52, true, VK_INSERT, PhysicalKey::other},
        {"keypad \"/\"", 0x35, true, VK_DIVIDE, PhysicalKey::other},
        {"Wine's code for French \"à\", named after its digit", 0x63, false, '0',
         PhysicalKey::digit0},
        {"Wine's code for French \"ù\": its virtual key says nothing", 0x64, false, VK_OEM_MINUS,
         PhysicalKey::other},
        {"F13, a real key from 0x60 on", 0x64, false, VK_F13, PhysicalKey::other},
    };
    for (const Case& c : cases)
        EXPECT_EQ(physical_key(c.scan, c.extended, c.vk), c.physical) << c.what;
}

TEST(Keyboard, PressReleaseAndAutoRepeatComeFromTheMessage) {
    const LPARAM repeat_bit = static_cast<LPARAM>(1) << 30;
    EXPECT_TRUE(key_event(WM_KEYDOWN, '0', repeat_bit, U'0', {}).repeat);
    EXPECT_TRUE(key_event(WM_SYSKEYDOWN, '0', 0, U'0', {}).pressed);
    const toolkit::KeyEvent up = key_event(WM_KEYUP, '0', repeat_bit, U'0', {});
    EXPECT_FALSE(up.pressed);
    EXPECT_FALSE(up.repeat);
    EXPECT_FALSE(key_event(WM_SYSKEYUP, '0', 0, U'0', {}).pressed);
}

}  // namespace
}  // namespace win32
