/*
 * Turns the frame's Ctrl key presses into a request for a new zoom factor. A press is reduced to
 * one logical key, matching presses are taken out of the event list, and the new factor goes to
 * the context, which applies it when the next frame begins.
 */
#include "toolkit/keyboard_zoom.hpp"

#include <algorithm>
#include <cmath>

#include "toolkit/context.hpp"

namespace toolkit {
namespace {

float clamp_to_tenths(float zoom) {
    // Both limits are whole tenths, so rounding after the clamp can't leave the range: a step down
    // from 0.25 gives 0.15, which becomes 0.2.
    zoom = std::clamp(zoom, min_zoom, max_zoom);
    return std::round(zoom * 10.0f) / 10.0f;
}

// Removes every Ctrl press of `key` (Shift and Alt may be held); true if there was one.
bool take_presses(std::vector<Event>& events, Key key) {
    const auto matches = [key](const Event& e) {
        return e.kind == Event::Kind::key && e.key.pressed && e.key.modifiers.ctrl &&
               effective_key(e.key) == key;
    };
    // The events that stay, key releases among them, keep their order.
    const auto first = std::remove_if(events.begin(), events.end(), matches);
    const bool any = first != events.end();
    events.erase(first, events.end());
    return any;
}

}  // namespace

float zoom_in_step(float zoom) {
    return clamp_to_tenths(zoom + 0.1f);
}
float zoom_out_step(float zoom) {
    return clamp_to_tenths(zoom - 0.1f);
}

Key key_from_character(char32_t character) {
    switch (character) {
        case U'+':
            return Key::plus;
        case U'=':
            return Key::equals;
        case U'-':
            return Key::minus;
        case U'0':
            return Key::digit0;
        default:
            return Key::other;
    }
}

Key effective_key(const KeyEvent& key) {
    // The character wins over the position: a key typing "-" where a US layout has "=" counts as
    // minus.
    if (const Key named = key_from_character(key.character); named != Key::other) return named;
    switch (key.physical) {
        case PhysicalKey::equal:
            return Key::equals;
        case PhysicalKey::minus:
        case PhysicalKey::numpad_subtract:
            return Key::minus;
        case PhysicalKey::digit0:
        case PhysicalKey::numpad0:
            return Key::digit0;
        case PhysicalKey::numpad_add:
            return Key::plus;
        case PhysicalKey::other:
            break;
    }
    return Key::other;
}

void apply_keyboard_zoom(Context& ctx, std::vector<Event>& events) {
    if (events.empty()) return;  // the usual frame
    if (take_presses(events, Key::digit0)) {
        ctx.request_zoom_factor(1.0f);
        return;  // a reset is the frame's only zoom step
    }
    // Steps start from the factor in force, and several presses of one key make a single step: two
    // of Ctrl "+" at 1.0 ask for 1.1.
    const float zoom = ctx.zoom_factor();
    if (take_presses(events, Key::plus) || take_presses(events, Key::equals)) {
        ctx.request_zoom_factor(zoom_in_step(zoom));
    }
    if (take_presses(events, Key::minus)) ctx.request_zoom_factor(zoom_out_step(zoom));
}

}  // namespace toolkit
