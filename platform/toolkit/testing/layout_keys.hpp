#pragma once
// For the key tests of every window layer: keys of seven keyboard layouts, what each types and
// where it sits, and what Ctrl with it does to the zoom. The toolkit's test holds the rule to the
// last column; each layer's test holds its translation to the character and position columns, so
// that Ctrl with the same key does the same on every system.
#include "toolkit/input.hpp"
#include "toolkit/keyboard_zoom.hpp"

namespace toolkit::testing {

enum class Zoom : std::uint8_t { none, in, out, reset };

inline Zoom zoom_of(Key key) {
    switch (key) {
        case Key::plus:
        case Key::equals:
            return Zoom::in;
        case Key::minus:
            return Zoom::out;
        case Key::digit0:
            return Zoom::reset;
        case Key::other:
            break;
    }
    return Zoom::none;
}

struct LayoutKey {
    const char* layout;    // XKB's name, the variant in parentheses: "us(dvorak)"
    const char* position;  // the key's XKB (ISO 9995) position: AE12 is the US "=" key
    bool shift;
    char32_t character;    // what the layout types there; 0 for a dead key or Num Lock off
    PhysicalKey physical;  // the US position a layer reports for it
    Zoom zoom;             // what Ctrl with the key does
};

using P = PhysicalKey;

inline constexpr LayoutKey layout_keys[] = {
    {"us", "AE12", false, U'=', P::equal, Zoom::in},
    {"us", "AE12", true, U'+', P::equal, Zoom::in},
    {"us", "AE11", false, U'-', P::minus, Zoom::out},
    {"us", "AE11", true, U'_', P::minus, Zoom::out},
    {"us", "AE10", false, U'0', P::digit0, Zoom::reset},
    {"us", "AE10", true, U')', P::digit0, Zoom::reset},
    {"us", "KPAD", false, U'+', P::numpad_add, Zoom::in},
    {"us", "KPSU", false, U'-', P::numpad_subtract, Zoom::out},
    {"us", "KP0", false, 0, P::numpad0, Zoom::reset},  // Num Lock off: Insert
    {"us", "AD12", false, U']', P::other, Zoom::none},
    {"us", "AC11", false, U'\'', P::other, Zoom::none},

    {"de", "AD12", false, U'+', P::other, Zoom::in},  // right of "Ü"
    {"de", "AD12", true, U'*', P::other, Zoom::none},
    {"de", "AE10", false, U'0', P::digit0, Zoom::reset},
    {"de", "AE10", true, U'=', P::digit0, Zoom::in},
    {"de", "AB10", false, U'-', P::other, Zoom::out},       // where US has "/"
    {"de", "AE11", false, U'\u00DF', P::minus, Zoom::out},  // "ß"
    {"de", "AE12", false, 0, P::equal, Zoom::in},           // dead acute
    {"de", "AC11", false, U'\u00E4', P::other, Zoom::none},

    {"fr", "AE10", false, U'\u00E0', P::digit0, Zoom::reset},  // "à"
    {"fr", "AE10", true, U'0', P::digit0, Zoom::reset},
    {"fr", "AE11", false, U')', P::minus, Zoom::out},
    {"fr", "AE11", true, U'\u00B0', P::minus, Zoom::out},  // "°"
    {"fr", "AE12", false, U'=', P::equal, Zoom::in},
    {"fr", "AE12", true, U'+', P::equal, Zoom::in},
    {"fr", "AE06", false, U'-', P::other, Zoom::out},
    {"fr", "AE06", true, U'6', P::other, Zoom::none},
    {"fr", "AB10", false, U'!', P::other, Zoom::none},

    {"ch", "AE10", false, U'0', P::digit0, Zoom::reset},
    {"ch", "AE10", true, U'=', P::digit0, Zoom::in},
    {"ch", "AE11", false, U'\'', P::minus, Zoom::out},
    {"ch", "AE11", true, U'?', P::minus, Zoom::out},
    {"ch", "AE12", false, 0, P::equal, Zoom::in},  // dead circumflex
    {"ch", "AE01", true, U'+', P::other, Zoom::in},
    {"ch", "AB10", false, U'-', P::other, Zoom::out},
    {"ch", "AD12", false, 0, P::other, Zoom::none},  // dead diaeresis

    {"jp", "AE10", false, U'0', P::digit0, Zoom::reset},
    {"jp", "AE11", false, U'-', P::minus, Zoom::out},
    {"jp", "AE11", true, U'=', P::minus, Zoom::in},
    {"jp", "AE12", false, U'^', P::equal, Zoom::in},
    {"jp", "AC10", true, U'+', P::other, Zoom::in},
    {"jp", "AC10", false, U';', P::other, Zoom::none},

    {"us(dvorak)", "AE10", false, U'0', P::digit0, Zoom::reset},
    {"us(dvorak)", "AE11", false, U'[', P::minus, Zoom::out},
    {"us(dvorak)", "AE12", false, U']', P::equal, Zoom::in},
    {"us(dvorak)", "AD12", false, U'=', P::other, Zoom::in},
    {"us(dvorak)", "AD12", true, U'+', P::other, Zoom::in},
    {"us(dvorak)", "AC11", false, U'-', P::other, Zoom::out},
    {"us(dvorak)", "AD11", false, U'/', P::other, Zoom::none},

    {"ru", "AE10", false, U'0', P::digit0, Zoom::reset},
    {"ru", "AE11", false, U'-', P::minus, Zoom::out},
    {"ru", "AE12", false, U'=', P::equal, Zoom::in},
    {"ru", "AE12", true, U'+', P::equal, Zoom::in},
    {"ru", "AD12", false, U'\u044A', P::other, Zoom::none},  // "ъ"
    {"ru", "AB10", false, U'.', P::other, Zoom::none},
};

}  // namespace toolkit::testing
