/*
 * Implements a recording window and window layer for driving the runner by hand. The window writes
 * its calls to a journal and a state object that belong to the layer, where tests also set the
 * failures to return. A turn delivers posted requests, runs the wait check and then draws if a
 * paint was asked for.
 */
#include "fake_window_layer.hpp"

#include <algorithm>

namespace runner::testing {

long Journal::count(const std::string& e) const {
    return static_cast<long>(std::count(entries.begin(), entries.end(), e));
}

long Journal::find(const std::string& e, long from) const {
    // The index is signed so that it can share its type with the -1 returned when nothing matches.
    for (long i = from; i < static_cast<long>(entries.size()); ++i)
        if (entries[static_cast<std::size_t>(i)] == e) return i;
    return -1;
}

void FakeWindow::show_and_activate() {
    journal_.add("show");
    ++state_.shown;
    state_.active = true;
}

common::Result<void, std::string> FakeWindow::make_current() {
    if (state_.make_current_failure) return common::Unexpected{*state_.make_current_failure};
    return {};
}

common::Result<void, Error> FakeWindow::present() {
    journal_.add("present");
    // The hook comes first, so a failure it sets is returned by this very present.
    if (state_.on_present) state_.on_present();
    if (state_.present_failure) return common::Unexpected{*state_.present_failure};
    return {};
}

void FakeWindow::resize_surface(PixelSize size) {
    journal_.add("resize surface");
    state_.surface_sizes.push_back(size);
    state_.info.client_size = size;
}

bool FakeWindow::set_icon(IconKind kind, std::span<const std::uint8_t> png) {
    journal_.add(kind == IconKind::big ? "icon big" : "icon small");
    if (state_.refuse_icon) return false;
    // Records the size of the encoded PNG in bytes, not a side in pixels.
    state_.icons.emplace_back(kind, png.size());
    return true;
}

common::Result<std::unique_ptr<Window>, Error> FakeWindowLayer::create_window(
    const WindowAttributes& a, EventHandler&) {
    journal.add("create window");
    // Stored ahead of the failure check, so failed creations leave their attributes behind too.
    attributes = a;
    if (create_failure) return common::Unexpected{*create_failure};
    std::unique_ptr<Window> w = std::make_unique<FakeWindow>(journal, window);
    return w;
}

void FakeWindowLayer::post_repaint(const toolkit::RepaintRequest& request) {
    std::lock_guard lock(mutex_);
    posted_.push_back(request);
}

void FakeWindowLayer::deliver_posted(EventHandler& handler) {
    std::vector<toolkit::RepaintRequest> taken;
    {
        std::lock_guard lock(mutex_);
        // Empties the queue in one step and releases the lock before the handler runs, so a
        // repaint posted from inside the handler neither deadlocks nor joins this batch.
        taken.swap(posted_);
    }
    for (const auto& r : taken)
        handler.repaint_requested(r);
}

bool FakeWindowLayer::turn(EventHandler& handler) {
    deliver_posted(handler);
    const int before = window.paint_requests;
    (void)handler.about_to_wait();
    // An unchanged count means the wait check asked for no paint: going from 3 to 4 draws one
    // frame, and so does going from 3 to 5.
    if (window.paint_requests == before) return false;
    handler.redraw_requested();
    return true;
}

}  // namespace runner::testing
