/*
 * Feeds key_event hand-made key messages, without a window or message loop, and checks the event
 * it returns. One test varies the key and its character under a fixed message, the other varies
 * the message and its flags.
 */
#include "win32/keys.hpp"

#include <gtest/gtest.h>

namespace win32 {
namespace {

using toolkit::Key;
using toolkit::PhysicalKey;

TEST(Keys, LayoutCharacterAndUsPositionAreBothCarried) {
    struct Case {
        UINT vk;
        wchar_t character;  // what the active layout gives the key
        Key key;
        PhysicalKey physical;
    };
    // Key follows the character alone and physical the virtual key alone: VK_OEM_PLUS yields
    // equals, plus or other, yet stays PhysicalKey::equal throughout.
    const Case cases[] = {
        {VK_OEM_PLUS, L'=', Key::equals, PhysicalKey::equal},  // US "=" key
        {VK_OEM_PLUS, L'+', Key::plus, PhysicalKey::equal},    // a layout with "+" there
        {VK_OEM_MINUS, L'-', Key::minus, PhysicalKey::minus},
        {'0', L'0', Key::digit0, PhysicalKey::digit0},
        {'0', L'\x00E0', Key::other, PhysicalKey::digit0},  // French "0" key types "à"
        {VK_NUMPAD0, L'0', Key::digit0, PhysicalKey::numpad0},
        {VK_ADD, L'+', Key::plus, PhysicalKey::numpad_add},
        {VK_SUBTRACT, L'-', Key::minus, PhysicalKey::numpad_subtract},
        {'A', L'a', Key::other, PhysicalKey::other},
        {VK_OEM_PLUS, L'\0', Key::other, PhysicalKey::equal},  // dead key: position only
    };
    for (const Case& c : cases) {
        const toolkit::KeyEvent e =
            key_event(WM_KEYDOWN, c.vk, 0, c.character, {true, false, false});
        EXPECT_EQ(e.key, c.key) << c.vk;
        EXPECT_EQ(e.physical, c.physical) << c.vk;
        EXPECT_TRUE(e.modifiers.ctrl);
        EXPECT_TRUE(e.pressed);
        EXPECT_FALSE(e.repeat);
    }
}

TEST(Keys, PressReleaseAndAutoRepeatComeFromTheMessage) {
    // Bit 30 of a key message's lParam says the key was already down before it.
    const LPARAM repeat_bit = static_cast<LPARAM>(1) << 30;
    EXPECT_TRUE(key_event(WM_KEYDOWN, '0', repeat_bit, L'0', {}).repeat);
    // Windows sends the SYS variants while Alt is held, so they must count as presses and releases
    // too.
    EXPECT_TRUE(key_event(WM_SYSKEYDOWN, '0', 0, L'0', {}).pressed);
    // A real key-up has this bit set as well, so repeat cannot be read from the bit alone.
    const toolkit::KeyEvent up = key_event(WM_KEYUP, '0', repeat_bit, L'0', {});
    EXPECT_FALSE(up.pressed);
    EXPECT_FALSE(up.repeat);
    EXPECT_FALSE(key_event(WM_SYSKEYUP, '0', 0, L'0', {}).pressed);
}

}  // namespace
}  // namespace win32
