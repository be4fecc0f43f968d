#pragma once
// A Wayland keyboard through xkbcommon: the keymap the compositor sends (as a file descriptor),
// the modifiers it reports, key events translated with the shared key rules, and key repeat,
// which Wayland leaves to the client (repeat_info gives its rate and delay).
#include <xkbcommon/xkbcommon.h>

#include <cstdint>
#include <optional>

#include "freedesktop/keys.hpp"
#include "runner/limits.hpp"
#include "runner/window_layer.hpp"
#include "toolkit/input.hpp"

namespace wayland {

class Keyboard {
  public:
    Keyboard();
    ~Keyboard();
    Keyboard(const Keyboard&) = delete;
    Keyboard& operator=(const Keyboard&) = delete;

    // wl_keyboard.keymap: reads at most runner::limits::max_property_bytes from `fd` (and closes
    // it). A keymap that does not compile keeps the one before.
    void keymap(std::uint32_t format, int fd, std::uint32_t size);
    // The keymap from text, for keymap() and for tests.
    bool load_keymap(const char* text, std::size_t size);
    void modifiers(std::uint32_t depressed, std::uint32_t latched, std::uint32_t locked,
                   std::uint32_t group);
    // A key (evdev code) went down or up at `now`; the event for the toolkit.
    std::optional<toolkit::KeyEvent> key(std::uint32_t key, bool pressed,
                                         runner::Clock::time_point now);
    void repeat_info(std::int32_t rate, std::int32_t delay);
    // Focus left the window: nothing repeats any more.
    void leave() { repeating_.reset(); }

    // When the held key repeats next; unset when none does.
    std::optional<runner::Clock::time_point> next_repeat() const;
    // The repeat due at `now`, if any: at most one per call, so a late loop never bursts.
    std::optional<toolkit::KeyEvent> repeat(runner::Clock::time_point now);

  private:
    freedesktop::XkbContext context_;
    freedesktop::XkbKeymap keys_;
    std::optional<runner::limits::KeyRepeat> repeat_ =
        runner::limits::key_repeat(25, 600);  // until the compositor says otherwise
    struct Held {
        xkb_keycode_t keycode;
        runner::Clock::time_point next;
    };
    std::optional<Held> repeating_;
};

}  // namespace wayland
