// The compositor's keyboard: keymaps arriving as file descriptors (also ones that lie about their
// size), modifiers as the compositor reports them, and key repeat timed by the client.
#include "wayland/wayland_keyboard.hpp"

#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client-protocol.h>

#include <cstdlib>
#include <string>

namespace wayland {
namespace {

using namespace std::chrono_literals;

// Evdev codes: the key whose US character is "=", and "a".
constexpr std::uint32_t key_equal = 13, key_a = 30;

// A US keymap as a compositor would send it: text ending in a NUL.
std::string us_keymap_text() {
    xkb_context* context = xkb_context_new(XKB_CONTEXT_NO_ENVIRONMENT_NAMES);
    xkb_rule_names names{"evdev", "pc105", "us", "", ""};
    xkb_keymap* keymap = xkb_keymap_new_from_names(context, &names, XKB_KEYMAP_COMPILE_NO_FLAGS);
    char* text = xkb_keymap_get_as_string(keymap, XKB_KEYMAP_FORMAT_TEXT_V1);
    std::string result(text, std::char_traits<char>::length(text) + 1);
    std::free(text);
    xkb_keymap_unref(keymap);
    xkb_context_unref(context);
    return result;
}

// A file holding `text`, as the compositor's descriptor.
int keymap_fd(const std::string& text) {
    const int fd = memfd_create("keymap", MFD_CLOEXEC);
    EXPECT_EQ(write(fd, text.data(), text.size()), static_cast<ssize_t>(text.size()));
    return fd;
}

// Control is the third of the core modifiers in every XKB keymap.
constexpr std::uint32_t ctrl_mask = 1u << 2;

TEST(WaylandKeyboard, KeymapFromTheDescriptorTranslatesWithTheCompositorsModifiers) {
    Keyboard keyboard;
    const std::string text = us_keymap_text();
    keyboard.keymap(WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1, keymap_fd(text),
                    static_cast<std::uint32_t>(text.size()));
    keyboard.modifiers(ctrl_mask, 0, 0, 0);
    const auto event = keyboard.key(key_equal, true, runner::Clock::time_point{});
    ASSERT_TRUE(event);
    EXPECT_EQ(event->character, U'=');
    EXPECT_EQ(event->physical, toolkit::PhysicalKey::equal);
    EXPECT_TRUE(event->modifiers.ctrl);
    EXPECT_TRUE(event->pressed);
}

TEST(WaylandKeyboard, KeymapsThatCannotBeTakenLeaveKeysUntranslatedOrKeepTheLastGoodOne) {
    const std::string text = us_keymap_text();
    // A descriptor shorter than the size it comes with (a mapping would fault on the missing
    // pages), a format that is not XKB, an absurd size and junk text.
    Keyboard keyboard;
    const auto size = static_cast<std::uint32_t>(text.size());
    keyboard.keymap(WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1, keymap_fd(text.substr(0, 100)), size);
    keyboard.keymap(WL_KEYBOARD_KEYMAP_FORMAT_NO_KEYMAP, keymap_fd(text), size);
    keyboard.keymap(WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1, keymap_fd(text), 0xffffffffu);
    EXPECT_FALSE(keyboard.key(key_equal, true, {})) << "no keymap was taken";

    keyboard.keymap(WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1, keymap_fd(text), size);
    keyboard.keymap(WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1, keymap_fd("xkb_keymap { junk"), 18);
    const auto event = keyboard.key(key_equal, true, {});
    ASSERT_TRUE(event) << "the good keymap stays";
    EXPECT_EQ(event->character, U'=');
}

TEST(WaylandKeyboard, HeldKeysRepeatAtTheCompositorsRateOnePerTurn) {
    Keyboard keyboard;
    const std::string text = us_keymap_text();
    ASSERT_TRUE(keyboard.load_keymap(text.data(), text.size()));
    keyboard.repeat_info(25, 600);  // 40 ms apart after 600 ms
    const runner::Clock::time_point t0{};
    ASSERT_TRUE(keyboard.key(key_a, true, t0));
    EXPECT_EQ(keyboard.next_repeat(), t0 + 600ms);
    EXPECT_FALSE(keyboard.repeat(t0 + 599ms));
    // A loop late by seconds gets one repeat, not a burst, and the next an interval on.
    const auto repeat = keyboard.repeat(t0 + 5s);
    ASSERT_TRUE(repeat);
    EXPECT_TRUE(repeat->repeat);
    EXPECT_TRUE(repeat->pressed);
    EXPECT_FALSE(keyboard.repeat(t0 + 5s));
    EXPECT_EQ(keyboard.next_repeat(), t0 + 5s + 40ms);
    // Released, or focus gone: nothing repeats.
    keyboard.key(key_a, false, t0 + 6s);
    EXPECT_EQ(keyboard.next_repeat(), std::nullopt);
    keyboard.key(key_a, true, t0 + 7s);
    keyboard.leave();
    EXPECT_EQ(keyboard.next_repeat(), std::nullopt);
    // A rate of 0 turns repeat off.
    keyboard.repeat_info(0, 600);
    keyboard.key(key_a, true, t0 + 8s);
    EXPECT_EQ(keyboard.next_repeat(), std::nullopt);
}

}  // namespace
}  // namespace wayland
