#pragma once
// Which of the program's own buffers a frame is presented in, and which pixels must be copied into
// it first. The picture is drawn off-screen and kept there; each buffer holds an older copy of it,
// out of date in the parts that changed since it was last filled, and the compositor is told what
// changed since the last buffer it was given. A buffer the compositor still reads is left alone
// until it is released. There are at most `most` buffers, whatever the compositor does.
#include <array>
#include <cstddef>
#include <optional>

#include "freedesktop/own_present.hpp"
#include "runner/settings.hpp"
#include "toolkit/damage.hpp"

namespace wayland {

class BufferSlots {
  public:
    static constexpr std::size_t most = freedesktop::most_presents_in_flight;

    // What to do with the slot `pick` chose.
    enum class Action { use, create, recreate };  // recreate: drop its buffer, then create
    struct Pick {
        std::size_t slot = 0;
        Action action = Action::use;
    };
    // What a present copies into its buffer and names as damage (top-left origin).
    struct Fill {
        toolkit::PixelRect copy;
        toolkit::PixelRect damage;
    };

    // The picture now has this size; a new size leaves every buffer and the screen out of date.
    void picture_size(runner::PixelSize size);
    // The picture changed within `rect` (clipped to it; possibly empty).
    void picture_changed(const toolkit::PixelRect& rect);
    // The slot for the next present: a released buffer of the picture's size, else one made for
    // it, else none while the compositor holds every buffer.
    std::optional<Pick> pick() const;
    // The slot has a new buffer of the picture's size (after create or recreate).
    void created(std::size_t slot);
    // The slot's buffer is gone (its buffer was dropped).
    void dropped(std::size_t slot);
    // The compositor is done reading the slot's buffer.
    void released(std::size_t slot);
    // The slot's buffer is filled and given to the compositor: what to copy into it first, and
    // what differs from the buffer the compositor showed before.
    Fill fill(std::size_t slot);

    bool exists(std::size_t slot) const { return slots_[slot].exists; }
    bool busy(std::size_t slot) const { return slots_[slot].busy; }

  private:
    struct Slot {
        bool exists = false;
        bool busy = false;
        runner::PixelSize size;
        toolkit::PixelRect stale;  // what differs from the picture
    };
    std::array<Slot, most> slots_{};
    freedesktop::UnshownChange unshown_;  // changes the compositor has not been given
};

}  // namespace wayland
