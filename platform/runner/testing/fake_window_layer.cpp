/*
 * Records what a runner asks of its window layer and plays back the state and failures a test has
 * set. The window and painter hold references into the layer, so calls on them write to the
 * layer's own journal and state, and a test can change that state between calls. Each turn
 * delivers posted repaints, lets the handler decide about waiting, and redraws if that step asked
 * for paint.
 */
#include "runner/testing/fake_window_layer.hpp"

#include <algorithm>

namespace runner::testing {

long Journal::count(const std::string& e) const {
    return static_cast<long>(std::count(entries.begin(), entries.end(), e));
}

long Journal::find(const std::string& e, long from) const {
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
    // Runs before the failure check, so the callback can set a failure for this same present.
    if (state_.on_present) state_.on_present();
    if (state_.present_failure) return common::Unexpected{*state_.present_failure};
    return {};
}

bool FakeWindow::set_icon(IconKind kind, const IconImage& image) {
    journal_.add(kind == IconKind::big ? "icon big" : "icon small");
    if (state_.refuse_icon) return false;
    state_.icons.emplace_back(kind, static_cast<int>(image.width));
    // An image without pixels is still listed in icons, so icon_corners can be the shorter list.
    if (has_pixels(image))
        state_.icon_corners.push_back({image.rgba[0], image.rgba[1], image.rgba[2], image.rgba[3]});
    return true;
}

void FakeWindow::update_access_tree(const toolkit::AccessTree* tree) {
    if (journal_.record) state_.trees.push_back(tree ? tree->nodes.size() : 0);
}

void FakePainter::paint(const toolkit::Rgba& clear, const toolkit::Meshes& meshes, PixelSize size,
                        const toolkit::PixelRect&) {
    journal_.add("paint");
    if (probe_) probe_(clear, meshes, size);
}

RunnerServices FakeWindowLayer::services() {
    RunnerServices s;
    // Captures the layer, and the painter journals even in its destructor, so the layer must
    // outlive both.
    s.painter = [this](const GlContext&, bool) -> PainterResult {
        journal.add("create painter");
        if (painter_failure) return common::Unexpected{*painter_failure};
        std::unique_ptr<SurfacePainter> p = std::make_unique<FakePainter>(journal, on_paint);
        return p;
    };
    s.icon = nullptr;
    return s;
}

common::Result<std::unique_ptr<Window>, Error> FakeWindowLayer::create_window(
    const WindowAttributes& a, EventHandler&) {
    journal.add("create window");
    attributes = a;
    if (create_failure) return common::Unexpected{*create_failure};
    if (make_window) return make_window();
    std::unique_ptr<Window> w = std::make_unique<FakeWindow>(journal, window);
    return w;
}

void FakeWindowLayer::post_repaint(const toolkit::RepaintRequest& request) {
    std::lock_guard lock(mutex_);
    posted_.push_back(request);
    ++posts;
}

void FakeWindowLayer::sleep(std::chrono::milliseconds d) {
    if (journal.record) sleeps.push_back(d);
}

void FakeWindowLayer::deliver_posted(EventHandler& handler) {
    {
        std::lock_guard lock(mutex_);
        // Swapping keeps the lock short: the handler runs unlocked and may post again, which waits
        // for the next delivery.
        delivering_.swap(posted_);
    }
    for (const auto& r : delivering_)
        handler.repaint_requested(r);
    delivering_.clear();
}

bool FakeWindowLayer::turn(EventHandler& handler) {
    deliver_posted(handler);
    // Counted after delivery, so only a request made during about_to_wait brings a redraw; two
    // requests still bring one.
    const int before = window.paint_requests;
    (void)handler.about_to_wait();
    if (window.paint_requests == before) return false;
    handler.redraw_requested();
    return true;
}

}  // namespace runner::testing
