#include "x11/x11_drop_target.hpp"

#include <X11/Xatom.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <optional>
#include <string_view>

#include "runner/limits.hpp"
#include "x11/window_property.hpp"

namespace x11 {

namespace {

// The protocol version this side speaks; older sources are answered in theirs.
constexpr long our_version = 5;

}  // namespace

DropTarget::DropTarget(Display* display, ::Window window, bool accepts_drops)
    : display_(display), window_(window) {
    // Atoms left at None match no message, so a window that takes no drops ignores them all.
    if (!accepts_drops) return;
    const char* names[] = {
        "XdndAware",    "XdndEnter",      "XdndPosition",  "XdndStatus",
        "XdndLeave",    "XdndDrop",       "XdndFinished",  "XdndSelection",
        "XdndTypeList", "XdndActionCopy", "text/uri-list", "VELOMIRE_DROP",
    };
    static_assert(std::size(names) == atom_count);
    if (!XInternAtoms(display_, const_cast<char**>(names), atom_count, False, atoms_)) return;
    // The version as an atom-typed property tells sources that drags may be offered here.
    const long version = our_version;
    XChangeProperty(display_, window_, atoms_[aware], XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&version), 1);
}

void DropTarget::client_message(const XClientMessageEvent& message) {
    if (message.format != 32 || message.message_type == None) return;
    const Atom type = message.message_type;
    const ::Window from = static_cast<::Window>(message.data.l[0]);
    if (type == atoms_[enter]) {
        entered(message);
        return;
    }
    if (type != atoms_[position] && type != atoms_[leave] && type != atoms_[drop]) return;
    // Messages of a drag we were not told about, or of an earlier one, are stale.
    if (source_ == 0 || from != source_) return;

    if (type == atoms_[position]) {
        // Any place in the window takes the files; the empty rectangle asks for every move.
        const bool accept = offers_uri_list_ && !awaiting_data_;
        send(source_, atoms_[status], accept ? 1 : 0, 0, 0,
             accept ? static_cast<long>(atoms_[action_copy]) : static_cast<long>(None));
    } else if (type == atoms_[leave]) {
        forget();
    } else if (!offers_uri_list_ || awaiting_data_) {
        finish(false);
    } else {
        // The drop's own time names the selection's owner at the moment of the drop.
        const Time time = version_ >= 1 ? static_cast<Time>(message.data.l[2]) : CurrentTime;
        XConvertSelection(display_, atoms_[selection], atoms_[uri_list], atoms_[drop_property],
                          window_, time);
        requested_ = time;
        awaiting_data_ = true;
    }
    XFlush(display_);
}

void DropTarget::entered(const XClientMessageEvent& message) {
    forget();
    const long version = (message.data.l[1] >> 24) & 0xff;
    source_ = static_cast<::Window>(message.data.l[0]);
    version_ = std::min(version, our_version);
    if (message.data.l[1] & 1) {
        offers_uri_list_ = offers_uri_list_in_type_list(source_);
    } else {
        for (int i = 2; i <= 4; ++i)
            if (static_cast<Atom>(message.data.l[i]) == atoms_[uri_list]) offers_uri_list_ = true;
    }
}

bool DropTarget::offers_uri_list_in_type_list(::Window source) const {
    // A source that is gone by now answers with an error, which the layer's handler records.
    const std::optional<WindowProperty> types =
        read_property(display_, source, atoms_[type_list], XA_ATOM,
                      runner::limits::max_list_entries * sizeof(std::uint32_t));
    return types && types->format == 32 &&
           std::find(types->items.begin(), types->items.end(), atoms_[uri_list]) !=
               types->items.end();
}

void DropTarget::selection_notify(const XSelectionEvent& event, runner::EventHandler& handler) {
    // Anyone can send a SelectionNotify: only the answer to our own request counts, and it can
    // name no property but the one we asked for (or None, the owner's refusal).
    if (!requested_ || event.requestor != window_ || event.selection != atoms_[selection] ||
        event.target != atoms_[uri_list] || event.time != *requested_ ||
        (event.property != None && event.property != atoms_[drop_property]))
        return;
    requested_.reset();
    if (!awaiting_data_ || source_ == 0) {
        // The answer to a drag abandoned meanwhile: its data is not wanted.
        if (event.property != None) XDeleteProperty(display_, window_, event.property);
        return;
    }
    if (event.property == None) {
        finish(false);
        return;
    }

    // An incremental transfer (type INCR, format 32) is not read, and the drop refused.
    const std::optional<WindowProperty> list =
        read_property(display_, window_, event.property, AnyPropertyType);
    XDeleteProperty(display_, window_, event.property);

    std::vector<std::string> paths;
    if (list && list->format == 8) {
        paths = freedesktop::paths_from_uri_list(
            list->cut ? freedesktop::whole_lines_of(list->bytes) : std::string_view(list->bytes));
    }
    if (paths.empty()) {
        finish(false);
        return;
    }
    handler.files_dropped(std::move(paths));
    finish(true);
}

void DropTarget::send(::Window to, Atom type, long l1, long l2, long l3, long l4) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.display = display_;
    event.xclient.window = to;
    event.xclient.message_type = type;
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(window_);
    event.xclient.data.l[1] = l1;
    event.xclient.data.l[2] = l2;
    event.xclient.data.l[3] = l3;
    event.xclient.data.l[4] = l4;
    XSendEvent(display_, to, False, NoEventMask, &event);
}

void DropTarget::finish(bool accepted) {
    // Versions before 5 know nothing of the result and the action; they read zeros.
    const bool tells_result = version_ >= 5;
    send(source_, atoms_[finished], tells_result && accepted ? 1 : 0,
         tells_result && accepted ? static_cast<long>(atoms_[action_copy]) : 0, 0, 0);
    XFlush(display_);
    forget();
}

void DropTarget::forget() {
    source_ = 0;
    version_ = 0;
    offers_uri_list_ = false;
    awaiting_data_ = false;
}

}  // namespace x11
