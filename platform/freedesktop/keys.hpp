#pragma once
// Key events for the toolkit from xkbcommon: the character that the active layout gives the key
// in the event's modifier state, and where the key sits on a US keyboard (which of the two
// counts is the toolkit's rule, toolkit::effective_key).
#include <xkbcommon/xkbcommon.h>

#include <string_view>

#include "common/owner.hpp"
#include "toolkit/input.hpp"

namespace freedesktop {

// Owners of what xkbcommon hands out, each given back with its own unref.
struct UnrefXkbContext {
    void operator()(xkb_context* context) const { xkb_context_unref(context); }
};
struct UnrefXkbKeymap {
    void operator()(xkb_keymap* keymap) const { xkb_keymap_unref(keymap); }
};
struct UnrefXkbState {
    void operator()(xkb_state* state) const { xkb_state_unref(state); }
};
using XkbContext = common::Owner<xkb_context*, UnrefXkbContext>;

// A keymap and the state on it, which change together: a new keymap is taken only with a state
// of its own, else the one held stays.
class XkbKeymap {
  public:
    // Takes `keymap` (null: nothing changes); false where no state can be made on it.
    bool replace(xkb_keymap* keymap);
    xkb_keymap* keymap() const { return keymap_.get(); }
    xkb_state* state() const { return state_.get(); }
    explicit operator bool() const { return static_cast<bool>(state_); }

  private:
    common::Owner<xkb_keymap*, UnrefXkbKeymap> keymap_;
    common::Owner<xkb_state*, UnrefXkbState> state_;
};

// The key by its XKB position name (AE12 is the "=" key of a US layout, KPAD the keypad's plus).
toolkit::PhysicalKey physical_key_from_name(std::string_view name);

// A press or release of `keycode` under `state` (whose modifiers and group must already be those
// of the event). `repeat` marks an auto-repeated press.
toolkit::KeyEvent translate_key(xkb_state* state, xkb_keycode_t keycode, bool pressed, bool repeat);

}  // namespace freedesktop
