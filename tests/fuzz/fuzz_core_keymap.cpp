// The core protocol's keyboard and modifier mappings as an X server without XKB (or one that
// refuses it to this client) sends them: counts, keysyms and keycodes all the server's choice.
// Input: first keycode, keysyms per keycode, keycodes per modifier, then up to 8 times that many
// modifier keycodes, then the keysyms (32-bit, little-endian).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <vector>

#include "x11/core_keymap.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 3) return 0;
    const std::uint8_t first = data[0], per_keycode = data[1], per_modifier = data[2];
    data += 3;
    size -= 3;
    const std::size_t modifier_bytes = std::min<std::size_t>(size, std::size_t{per_modifier} * 8);
    const std::vector<std::uint8_t> modifiers(data, data + modifier_bytes);
    data += modifier_bytes;
    size -= modifier_bytes;
    std::vector<std::uint32_t> keysyms(size / 4);
    for (std::size_t i = 0; i < keysyms.size(); ++i)
        keysyms[i] = std::uint32_t{data[4 * i]} | std::uint32_t{data[4 * i + 1]} << 8 |
                     std::uint32_t{data[4 * i + 2]} << 16 | std::uint32_t{data[4 * i + 3]} << 24;

    const std::optional<x11::CoreKeymap> map =
        x11::CoreKeymap::from_replies(first, per_keycode, keysyms, per_modifier, modifiers);
    if (!map) return 0;
    // Every keycode under every modifier state: a character or none, never past Unicode.
    for (unsigned keycode = 0; keycode < 256; ++keycode) {
        for (unsigned state = 0; state < 256; ++state) {
            const toolkit::KeyEvent e = map->translate(
                static_cast<std::uint8_t>(keycode), static_cast<std::uint16_t>(state), true, false);
            if (static_cast<std::uint32_t>(e.character) > 0x10ffff) std::abort();
            if (e.modifiers.ctrl != ((state & 4u) != 0)) std::abort();
        }
    }
    return 0;
}
