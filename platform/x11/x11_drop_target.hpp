#pragma once
// Files dropped on the window from other programs: the receiving side of the X drag-and-drop
// protocol (XDND, version 5).
#include <X11/Xlib.h>

#include <cstddef>
#include <optional>

#include "freedesktop/uri_list.hpp"
#include "runner/window_layer.hpp"

namespace x11 {

class DropTarget {
  public:
    // Announces the window as a drop target (XdndAware). Interns its atoms in one round trip.
    // Without `accepts_drops` nothing is announced and every message is left alone.
    DropTarget(Display* display, ::Window window, bool accepts_drops = true);
    DropTarget(const DropTarget&) = delete;
    DropTarget& operator=(const DropTarget&) = delete;

    // Messages and selection answers of other kinds are left alone.
    void client_message(const XClientMessageEvent& message);
    void selection_notify(const XSelectionEvent& event, runner::EventHandler& handler);

  private:
    enum AtomIndex {
        aware,
        enter,
        position,
        status,
        leave,
        drop,
        finished,
        selection,
        type_list,
        action_copy,
        uri_list,
        drop_property,
        atom_count
    };

    void entered(const XClientMessageEvent& message);
    bool offers_uri_list_in_type_list(::Window source) const;
    void send(::Window to, Atom type, long l1, long l2, long l3, long l4);
    void finish(bool accepted);
    void forget();

    Display* display_;
    ::Window window_;
    Atom atoms_[atom_count] = {};
    // The drag under way: its source window (0 when none), the protocol version both sides
    // speak, and whether it offers a URI list.
    ::Window source_ = 0;
    long version_ = 0;
    bool offers_uri_list_ = false;
    // A drop whose data has been asked for and not yet arrived.
    bool awaiting_data_ = false;
    // The conversion asked of the selection's owner and not yet answered, by its time stamp:
    // only its answer is read, so that nobody else's SelectionNotify makes us read or delete a
    // property. It outlives the drag when that is abandoned, to tidy the answer away.
    std::optional<Time> requested_;
};

}  // namespace x11
