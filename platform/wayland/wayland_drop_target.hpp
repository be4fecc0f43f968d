#pragma once
// Files dropped from other programs: wl_data_device offers that carry text/uri-list are accepted
// with the copy action; on the drop the list is read through a pipe, a bounded amount a loop turn
// (at most runner::limits::max_property_bytes, cut at a whole line, and given up after a time),
// and its local paths go to the runner. The peer on the other end of an offer may send anything,
// or nothing.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "freedesktop/unique_fd.hpp"
#include "runner/window_layer.hpp"
#include "wayland/proxy.hpp"

struct wl_data_device_manager;
struct wl_data_device;
struct wl_data_offer;
struct wl_seat;
struct wl_surface;

namespace wayland {

class WaylandLayer;

class DropTarget {
  public:
    DropTarget(WaylandLayer& layer, wl_data_device_manager* manager, wl_seat* seat);
    ~DropTarget();
    DropTarget(const DropTarget&) = delete;
    DropTarget& operator=(const DropTarget&) = delete;

    // The pipe of a transfer under way, for the loop's poll; -1 when none is.
    int read_fd() const { return transfer_ ? transfer_->fd.get() : -1; }
    // When the transfer under way is given up; unset when none is.
    std::optional<runner::Clock::time_point> deadline() const;
    // Reads what the pipe holds (one bounded read), and ends the transfer at its end, at the
    // limit or past its deadline.
    void pump(runner::Clock::time_point now);

    // For the listeners.
    struct Offer {
        DropTarget* target = nullptr;
        Proxy<wl_data_offer> offer;
        bool uri_list = false;
        std::uint32_t types = 0;   // types offered so far, to bound the list
        std::uint32_t action = 0;  // the action the compositor chose
    };
    void introduced(wl_data_offer* offer);
    void entered(std::uint32_t serial, wl_data_offer* offer);
    void left();
    void dropped();
    void selection(wl_data_offer* offer);

  private:
    struct Transfer {
        std::unique_ptr<Offer> offer;
        freedesktop::UniqueFd fd;
        std::string list;
        runner::Clock::time_point deadline;
    };
    std::unique_ptr<Offer> take(wl_data_offer* offer);
    void end_transfer(bool complete);

    WaylandLayer& layer_;
    Proxy<wl_data_device> device_;
    std::vector<std::unique_ptr<Offer>> introduced_;  // offers not yet entered or selected
    std::unique_ptr<Offer> drag_;
    std::optional<Transfer> transfer_;
};

}  // namespace wayland
