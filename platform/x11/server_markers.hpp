#pragma once
// Round-trip markers: a request with a reply (GetInputFocus, four bytes) sent after each present,
// whose reply says that the server has handled everything sent before it. Only replies to the
// program's own markers are read, by their sequence numbers; at most
// freedesktop::most_presents_in_flight are outstanding.
#include <xcb/xcb.h>

#include <array>
#include <chrono>
#include <cstddef>

#include "freedesktop/own_present.hpp"

namespace x11 {

class ServerMarkers {
  public:
    explicit ServerMarkers(xcb_connection_t* connection) : connection_(connection) {}
    ~ServerMarkers();  // replies still to come are discarded by xcb
    ServerMarkers(const ServerMarkers&) = delete;
    ServerMarkers& operator=(const ServerMarkers&) = delete;

    // Sends a marker after what was sent so far; only with fewer than the most outstanding.
    void send();
    // Markers not yet answered, after taking the replies that have arrived (never waits).
    std::size_t outstanding();
    // Waits until at most `most` are outstanding, at most `patience`; whether they are. Reads
    // from the connection meanwhile: events that arrive wait in xcb's queue for the loop.
    bool wait_until_at_most(std::size_t most, std::chrono::milliseconds patience);

  private:
    xcb_connection_t* connection_;
    std::array<unsigned int, freedesktop::most_presents_in_flight> sequences_{};
    std::size_t first_ = 0;  // the oldest outstanding
    std::size_t count_ = 0;
};

}  // namespace x11
