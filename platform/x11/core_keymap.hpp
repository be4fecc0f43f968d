#pragma once
// The keyboard as the X protocol's core describes it, for a connection on which XKB is missing
// or refused (an untrusted client, as `ssh -X` makes it, sees no XKB): the keysyms of each keycode
// and the modifiers that switch the group, lock and Num Lock, from the server's
// GetKeyboardMapping and GetModifierMapping replies, read by the protocol's own rules. The
// replies come from another process and are held to the protocol's sizes where they are taken.
#include <array>
#include <cstdint>
#include <optional>
#include <span>

#include "toolkit/input.hpp"

namespace x11 {

class CoreKeymap {
  public:
    // `keysyms_per_keycode` keysyms for each keycode from `first_keycode` on, and
    // `keycodes_per_modifier` keycodes for each of the eight modifiers (Shift, Lock, Control,
    // Mod1 to Mod5). Nothing when the replies do not fit those counts or the keycode range.
    static std::optional<CoreKeymap> from_replies(std::uint8_t first_keycode,
                                                  std::uint8_t keysyms_per_keycode,
                                                  std::span<const std::uint32_t> keysyms,
                                                  std::uint8_t keycodes_per_modifier,
                                                  std::span<const std::uint8_t> modifier_keycodes);

    // The keysym `keycode` gives under a key event's `state` (its modifier and button mask);
    // 0 (NoSymbol) for a keycode the server named none for.
    std::uint32_t keysym(std::uint8_t keycode, std::uint16_t state) const;
    // A press or release of `keycode` under `state`, for the toolkit: the character of that
    // keysym and the key's US position, by its keycode (the evdev and xfree86 keycode sets, which
    // X servers use, agree on these keys).
    toolkit::KeyEvent translate(std::uint8_t keycode, std::uint16_t state, bool pressed,
                                bool repeat) const;

  private:
    CoreKeymap() = default;
    enum class Lock : std::uint8_t { ignored, caps, shift };

    // Groups 1 and 2 of each keycode, two keysyms each, as the protocol completes short lists:
    // the only ones it gives a meaning.
    std::array<std::array<std::uint32_t, 4>, 256> groups_{};
    std::uint16_t group_modifiers_ = 0;  // those holding Mode_switch
    std::uint16_t num_lock_modifiers_ = 0;
    std::uint16_t alt_modifiers_ = 0;
    Lock lock_ = Lock::ignored;
};

}  // namespace x11
