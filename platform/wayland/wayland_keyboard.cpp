#include "wayland/wayland_keyboard.hpp"

#include <unistd.h>
#include <wayland-client-protocol.h>

#include <string>

#include "freedesktop/keys.hpp"
#include "freedesktop/unique_fd.hpp"

namespace wayland {

namespace {

// The evdev code of a key plus 8 is its XKB keycode.
constexpr std::uint32_t evdev_offset = 8;

}  // namespace

Keyboard::Keyboard() : context_(xkb_context_new(XKB_CONTEXT_NO_FLAGS)) {}

Keyboard::~Keyboard() = default;

void Keyboard::keymap(std::uint32_t format, int fd_given, std::uint32_t size) {
    const freedesktop::UniqueFd fd(fd_given);
    // Read, not mapped: a file shorter than it claims would fault a mapping on access.
    std::string text;
    if (format == WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1 && size > 0 &&
        size <= runner::limits::max_property_bytes) {
        text.resize(size);
        std::size_t got = 0;
        while (got < text.size()) {
            const ssize_t n =
                pread(fd.get(), text.data() + got, text.size() - got, static_cast<off_t>(got));
            if (n <= 0) break;
            got += static_cast<std::size_t>(n);
        }
        text.resize(got);
    }
    if (!text.empty()) load_keymap(text.data(), text.size());
}

bool Keyboard::load_keymap(const char* text, std::size_t size) {
    if (!context_) return false;
    // The text ends with a NUL that xkbcommon must not see; anything after one is not keymap.
    const char* nul = std::char_traits<char>::find(text, size, '\0');
    const std::size_t length = nul ? static_cast<std::size_t>(nul - text) : size;
    if (!keys_.replace(xkb_keymap_new_from_buffer(
            context_.get(), text, length, XKB_KEYMAP_FORMAT_TEXT_V1, XKB_KEYMAP_COMPILE_NO_FLAGS)))
        return false;
    repeating_.reset();
    return true;
}

void Keyboard::modifiers(std::uint32_t depressed, std::uint32_t latched, std::uint32_t locked,
                         std::uint32_t group) {
    if (keys_) xkb_state_update_mask(keys_.state(), depressed, latched, locked, 0, 0, group);
}

std::optional<toolkit::KeyEvent> Keyboard::key(std::uint32_t key, bool pressed,
                                               runner::Clock::time_point now) {
    if (!keys_ || key > 0xffffu) return std::nullopt;
    const xkb_keycode_t keycode = key + evdev_offset;
    if (pressed && repeat_ && xkb_keymap_key_repeats(keys_.keymap(), keycode)) {
        repeating_ = Held{keycode, now + repeat_->delay};
    } else if (repeating_ && repeating_->keycode == keycode) {
        repeating_.reset();
    }
    return freedesktop::translate_key(keys_.state(), keycode, pressed, false);
}

void Keyboard::repeat_info(std::int32_t rate, std::int32_t delay) {
    repeat_ = runner::limits::key_repeat(rate, delay);
    // A changed rate applies after the repeat already due, whose time is kept.
    if (!repeat_) repeating_.reset();
}

std::optional<runner::Clock::time_point> Keyboard::next_repeat() const {
    if (!repeating_) return std::nullopt;
    return repeating_->next;
}

std::optional<toolkit::KeyEvent> Keyboard::repeat(runner::Clock::time_point now) {
    if (!repeating_ || !repeat_ || !keys_ || now < repeating_->next) return std::nullopt;
    // The next one an interval from now, not from when this one was due.
    repeating_->next = now + repeat_->interval;
    return freedesktop::translate_key(keys_.state(), repeating_->keycode, true, true);
}

}  // namespace wayland
