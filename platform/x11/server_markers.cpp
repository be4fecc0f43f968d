/*
 * Keeps the sequence numbers of unanswered requests in a ring that starts at first_. With three
 * slots, first_ 2 and count_ 2, slots 2 and 0 are in use. Replies are taken from the front, as the
 * server answers in order.
 */
#include "x11/server_markers.hpp"

#include <poll.h>
#include <xcb/xcbext.h>

#include <cstdlib>

namespace x11 {

ServerMarkers::~ServerMarkers() {
    for (; count_ > 0; --count_, first_ = (first_ + 1) % sequences_.size())
        xcb_discard_reply(connection_, sequences_[first_]);
}

void ServerMarkers::send() {
    if (count_ == sequences_.size()) return;
    sequences_[(first_ + count_) % sequences_.size()] = xcb_get_input_focus(connection_).sequence;
    ++count_;
}

std::size_t ServerMarkers::outstanding() {
    while (count_ > 0) {
        void* reply = nullptr;
        xcb_generic_error_t* error = nullptr;
        if (!xcb_poll_for_reply(connection_, sequences_[first_], &reply, &error)) break;
        std::free(reply);
        std::free(error);
        first_ = (first_ + 1) % sequences_.size();
        --count_;
    }
    return count_;
}

bool ServerMarkers::wait_until_at_most(std::size_t most, std::chrono::milliseconds patience) {
    if (outstanding() <= most) return true;
    const auto deadline = std::chrono::steady_clock::now() + patience;
    // A marker still in xcb's buffer would never be answered.
    xcb_flush(connection_);
    while (outstanding() > most) {
        if (xcb_connection_has_error(connection_)) return false;
        // Rounded up, so that 0.3 ms left waits 1 ms instead of counting as run out.
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(
                              deadline - std::chrono::steady_clock::now())
                              .count();
        if (left <= 0) return false;
        pollfd fd{xcb_get_file_descriptor(connection_), POLLIN, 0};
        // The result is not needed: after a timeout, a signal or an unrelated event the loop
        // checks again.
        poll(&fd, 1, static_cast<int>(left));
    }
    return true;
}

}  // namespace x11
