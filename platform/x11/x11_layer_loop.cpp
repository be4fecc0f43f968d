// The event loop: bounded drains of every source, then one poll() until the next thing to do.
#include <poll.h>

#include "runner/limits.hpp"
#include "x11/x11_keyboard.hpp"
#include "x11/x11_layer.hpp"
#include "x11/x11_window.hpp"

namespace x11 {

void X11Layer::drain_events() {
    // One time slice and one count for everything that arrived, so that a peer sending faster
    // than we read delays the next frame by at most the slice; the rest waits for the next turn.
    const runner::Clock::time_point deadline = now() + runner::limits::max_drain_time;
    for (int taken = 0; taken < runner::limits::max_drain_events && XPending(display_) > 0;
         ++taken) {
        XEvent event;
        XNextEvent(display_, &event);
        dispatch(event);
        if (handler_ && handler_->exit_requested()) return;
        if (now() >= deadline) break;
    }
    // Once per drain however many changes arrived (each read may be megabytes), where they
    // arrive: the new scale is drawn with the size it asks for, once that comes. The window's
    // states first, as they say whether a new scale keeps its pixels; minimised or restored by
    // them, it is drawn as for a mapping.
    if (window_ && handler_ && window_->read_states())
        handler_->resized(window_->info().client_size);
    if (resources_changed_) rescan_scale();
    if (keyboard_) keyboard_->drained();
    if (handler_) desktop().drain_repaints(*handler_);
    desktop().drain_buses(bridge(), deadline);
    publish_theme();
}

freedesktop::AtspiBridge* X11Layer::bridge() const {
    return window_ ? window_->bridge() : nullptr;
}

void X11Layer::wait(std::optional<runner::Clock::time_point> until) {
    freedesktop::PollSet fds;
    fds.add(ConnectionNumber(display_), POLLIN);
    desktop().add_to(fds, bridge());
    freedesktop::keep_earliest(until, desktop().bus_wake_time(bridge()));
    fds.wait(freedesktop::poll_timeout_ms(until, now()));
}

void X11Layer::run(runner::EventHandler& handler) {
    handler_ = &handler;
    handler.resumed();
    while (!handler.exit_requested()) {
        drain_events();
        if (handler.exit_requested()) break;
        if (paint_requested_) {
            // The window system's paint request, answered at once.
            paint_requested_ = false;
            handler.redraw_requested();
            continue;
        }
        const std::optional<runner::Clock::time_point> until = handler.about_to_wait();
        if (handler.exit_requested()) break;
        if (paint_requested_) continue;
        // Requests written in the meantime must reach the server before we sleep.
        XFlush(display_);
        if (QLength(display_) > 0) continue;
        wait(until);
    }
    desktop().stop_posting();
    handler.loop_exiting();
    handler_ = nullptr;
}

}  // namespace x11
