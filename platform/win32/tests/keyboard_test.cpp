#include "win32/keyboard.hpp"

#include <gtest/gtest.h>

namespace win32 {
namespace {

using toolkit::Key;
using toolkit::PhysicalKey;

// The layout's character names the key; the virtual-key code gives its position, which for the
// keys the toolkit knows is the US one only where the layout keeps the US codes.
TEST(Keyboard, ByLayoutCharacterAndVirtualKey) {
    struct Case {
        const char* layout;
        UINT vk;
        wchar_t character;  // what the layout gives the key, unshifted
        Key key;
        PhysicalKey physical;
    };
    const Case cases[] = {
        {"us", VK_OEM_PLUS, L'=', Key::equals, PhysicalKey::equal},
        {"us", VK_OEM_MINUS, L'-', Key::minus, PhysicalKey::minus},
        {"us", '0', L'0', Key::digit0, PhysicalKey::digit0},
        {"us", VK_NUMPAD0, L'0', Key::digit0, PhysicalKey::numpad0},
        {"us", VK_ADD, L'+', Key::plus, PhysicalKey::numpad_add},
        {"us", VK_SUBTRACT, L'-', Key::minus, PhysicalKey::numpad_subtract},
        {"us", 'A', L'a', Key::other, PhysicalKey::other},
        {"de", VK_OEM_PLUS, L'+', Key::plus, PhysicalKey::equal},    // "+" right of "Ü"
        {"de", VK_OEM_MINUS, L'-', Key::minus, PhysicalKey::minus},  // "-" where US has "/"
        {"de", VK_OEM_6, L'\0', Key::other, PhysicalKey::other},     // dead accent where US has "="
        {"fr", '0', L'\x00E0', Key::other, PhysicalKey::digit0},     // the "0" key types "à"
        {"any", VK_OEM_PLUS, L'\0', Key::other, PhysicalKey::equal},  // dead key: position only
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.layout << " virtual key " << c.vk);
        const toolkit::KeyEvent e =
            key_event(WM_KEYDOWN, c.vk, 0, c.character, {true, false, false});
        EXPECT_EQ(e.key, c.key);
        EXPECT_EQ(e.physical, c.physical);
        EXPECT_TRUE(e.modifiers.ctrl);
        EXPECT_TRUE(e.pressed);
        EXPECT_FALSE(e.repeat);
    }
}

TEST(Keyboard, PressReleaseAndAutoRepeatComeFromTheMessage) {
    const LPARAM repeat_bit = static_cast<LPARAM>(1) << 30;
    EXPECT_TRUE(key_event(WM_KEYDOWN, '0', repeat_bit, L'0', {}).repeat);
    EXPECT_TRUE(key_event(WM_SYSKEYDOWN, '0', 0, L'0', {}).pressed);
    const toolkit::KeyEvent up = key_event(WM_KEYUP, '0', repeat_bit, L'0', {});
    EXPECT_FALSE(up.pressed);
    EXPECT_FALSE(up.repeat);
    EXPECT_FALSE(key_event(WM_SYSKEYUP, '0', 0, L'0', {}).pressed);
}

}  // namespace
}  // namespace win32
