/*
 * Takes file lists dropped on the window and hands their paths to the layer's handler. An offer is
 * owned in one place at a time: introduced_ when announced, drag_ while over the window, transfer_
 * once dropped. The drop itself only opens a pipe and asks for the list; the event loop then has
 * to call pump until the transfer ends, and deadline() tells it the latest time to do so. One
 * transfer runs at a time, and drags entering meanwhile are refused.
 */
#include "wayland/wayland_drop_target.hpp"

#include <fcntl.h>
#include <unistd.h>
#include <wayland-client.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

#include "freedesktop/uri_list.hpp"
#include "runner/limits.hpp"
#include "wayland/wayland_layer.hpp"

namespace wayland {

namespace {

constexpr const char* uri_list_type = "text/uri-list";
// How long a drop's list may take to arrive before it is given up.
constexpr std::chrono::seconds transfer_patience{10};
// Offers introduced but never entered or selected are dropped beyond this many.
constexpr std::size_t max_loose_offers = 8;
// One read a loop turn, so that a peer that writes without end cannot hold the loop.
constexpr std::size_t read_chunk = 64 * 1024;

DropTarget::Offer& offer_of(void* data) {
    return *static_cast<DropTarget::Offer*>(data);
}

// Types past the limit are ignored, so a file list named after that many others goes unnoticed.
void on_offer_type(void* data, wl_data_offer*, const char* type) {
    DropTarget::Offer& offer = offer_of(data);
    if (offer.types >= runner::limits::max_list_entries) return;
    ++offer.types;
    if (std::strcmp(type, uri_list_type) == 0) offer.uri_list = true;
}
// Empty but needed: libwayland aborts on an event whose listener entry is null.
void on_source_actions(void*, wl_data_offer*, std::uint32_t) {}
// Keeps the latest action the compositor chose; end_transfer needs it to decide whether it may
// finish the offer.
void on_action(void* data, wl_data_offer*, std::uint32_t action) {
    offer_of(data).action = action;
}
const wl_data_offer_listener offer_listener = {&on_offer_type, &on_source_actions, &on_action};

DropTarget& target_of(void* data) {
    return *static_cast<DropTarget*>(data);
}

void on_data_offer(void* data, wl_data_device*, wl_data_offer* offer) {
    target_of(data).introduced(offer);
}
void on_enter(void* data, wl_data_device*, std::uint32_t serial, wl_surface*, wl_fixed_t,
              wl_fixed_t, wl_data_offer* offer) {
    target_of(data).entered(serial, offer);
}
void on_leave(void* data, wl_data_device*) {
    target_of(data).left();
}
void on_motion(void*, wl_data_device*, std::uint32_t, wl_fixed_t, wl_fixed_t) {}
void on_drop(void* data, wl_data_device*) {
    target_of(data).dropped();
}
void on_selection(void* data, wl_data_device*, wl_data_offer* offer) {
    target_of(data).selection(offer);
}
// Entries are matched to events by position, in the protocol's order. libwayland keeps the
// pointer, so the table has to outlive the device.
const wl_data_device_listener device_listener = {&on_data_offer, &on_enter, &on_leave,
                                                 &on_motion,     &on_drop,  &on_selection};

}  // namespace

// `this` becomes the listener's data, so the object must stay at one address while the device
// lives.
DropTarget::DropTarget(WaylandLayer& layer, wl_data_device_manager* manager, wl_seat* seat)
    : layer_(layer), device_(wl_data_device_manager_get_data_device(manager, seat)) {
    wl_data_device_add_listener(device_, &device_listener, this);
}

DropTarget::~DropTarget() {
    end_transfer(false);
}

// The listener gets the Offer's heap address, which stays valid as its owner moves from
// introduced_ to drag_ and transfer_. A ninth loose offer pushes out the oldest.
void DropTarget::introduced(wl_data_offer* offer) {
    if (!offer) return;
    auto made = std::make_unique<Offer>();
    made->target = this;
    made->offer.reset(offer);
    wl_data_offer_add_listener(offer, &offer_listener, made.get());
    introduced_.push_back(std::move(made));
    if (introduced_.size() > max_loose_offers) {
        introduced_.erase(introduced_.begin());
    }
}

// Null when the offer is null, was pushed out or was never introduced; callers rely on that
// instead of checking first.
std::unique_ptr<DropTarget::Offer> DropTarget::take(wl_data_offer* offer) {
    const auto found = std::find_if(introduced_.begin(), introduced_.end(),
                                    [offer](const auto& o) { return o->offer == offer; });
    if (found == introduced_.end()) return nullptr;
    std::unique_ptr<Offer> taken = std::move(*found);
    introduced_.erase(found);
    return taken;
}

// The types were announced before the enter, so uri_list is already settled here. A refused offer
// stays in drag_ until the drag leaves or drops.
void DropTarget::entered(std::uint32_t serial, wl_data_offer* offer) {
    drag_ = take(offer);
    if (!drag_) return;
    if (!drag_->uri_list || transfer_) {
        wl_data_offer_accept(drag_->offer, serial, nullptr);  // refused
        return;
    }
    wl_data_offer_accept(drag_->offer, serial, uri_list_type);
    // An older offer does not know this request, and sending it would be a protocol error.
    if (wl_data_offer_get_version(drag_->offer) >= WL_DATA_OFFER_SET_ACTIONS_SINCE_VERSION) {
        wl_data_offer_set_actions(drag_->offer, WL_DATA_DEVICE_MANAGER_DND_ACTION_COPY,
                                  WL_DATA_DEVICE_MANAGER_DND_ACTION_COPY);
    }
}

void DropTarget::left() {
    drag_.reset();
}

void DropTarget::dropped() {
    if (!drag_ || !drag_->uri_list || transfer_) return left();
    int fds[2];
    // Non-blocking, so that pump's read returns at once when the source has nothing ready.
    if (pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0) return left();
    freedesktop::UniqueFd read_end(fds[0]);
    freedesktop::UniqueFd write_end(fds[1]);
    wl_data_offer_receive(drag_->offer, uri_list_type, write_end.get());
    write_end.reset();  // the compositor holds its copy; the end of the list is the end of the pipe
    // Without the flush the request could sit in the client's buffer while the deadline already
    // runs.
    wl_display_flush(layer_.display());
    // Moving the offer out empties drag_, so a later leave or enter cannot destroy it during the
    // transfer.
    transfer_ =
        Transfer{std::move(drag_), std::move(read_end), {}, layer_.now() + transfer_patience};
}

void DropTarget::selection(wl_data_offer* offer) {
    // The clipboard is not read: its offers are let go at once.
    take(offer).reset();
}

std::optional<runner::Clock::time_point> DropTarget::deadline() const {
    if (!transfer_) return std::nullopt;
    return transfer_->deadline;
}

// Grows the list by the room for one read, then shrinks it to what arrived: 65536 bytes held and
// 100 read leave 65636. A failed read counts as 0 and leaves the list as it was.
void DropTarget::pump(runner::Clock::time_point now) {
    if (!transfer_) return;
    std::string& list = transfer_->list;
    // Never 0, because a full list ends the transfer below; a read of 0 bytes would look like the
    // end of the pipe.
    const std::size_t room = std::min(read_chunk, runner::limits::max_property_bytes - list.size());
    const std::size_t had = list.size();
    list.resize(had + room);
    const ssize_t got = read(transfer_->fd.get(), list.data() + had, room);
    list.resize(had + static_cast<std::size_t>(std::max<ssize_t>(got, 0)));
    if (got == 0) return end_transfer(true);
    if (got < 0 && errno != EAGAIN && errno != EINTR) return end_transfer(false);
    if (list.size() >= runner::limits::max_property_bytes) {
        // A list cut at the limit may stop inside a URI; dropping the partial line keeps it from
        // becoming a wrong path.
        list.resize(freedesktop::whole_lines_of(list).size());
        return end_transfer(true);
    }
    // Checked after the read, so a list whose end arrives in this very turn still counts.
    if (now >= transfer_->deadline) end_transfer(false);
}

void DropTarget::end_transfer(bool complete) {
    if (!transfer_) return;
    // Moved out and cleared first, so the target is already free for another drop when the handler
    // runs at the end.
    Transfer transfer = std::move(*transfer_);
    transfer_.reset();
    transfer.fd.reset();
    std::vector<std::string> paths;
    if (complete) paths = freedesktop::paths_from_uri_list(transfer.list);
    wl_data_offer* offer = transfer.offer->offer;
    // Finishing tells the source the copy was taken; it is allowed only with an action chosen.
    if (!paths.empty() && transfer.offer->action == WL_DATA_DEVICE_MANAGER_DND_ACTION_COPY &&
        wl_data_offer_get_version(offer) >= WL_DATA_OFFER_FINISH_SINCE_VERSION)
        wl_data_offer_finish(offer);
    // Destroyed only after the finish, which needs the live offer, and before the handler is
    // called.
    transfer.offer.reset();
    if (!paths.empty() && layer_.handler()) layer_.handler()->files_dropped(std::move(paths));
}

}  // namespace wayland
