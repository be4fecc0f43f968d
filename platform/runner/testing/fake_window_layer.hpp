#pragma once
// A window layer without windows, and a painter without OpenGL: they record what the runner asks
// of them, in order, and let a test set the clock, the window's state and the failures. With the
// journal's `record` off they keep nothing (no entries, trees or sleeps), so that once their
// buffers have grown a frame through them allocates nothing.
#include <array>
#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "runner/runner.hpp"
#include "runner/surface_painter.hpp"
#include "runner/window_layer.hpp"

namespace runner::testing {

// Everything the fakes do, in order, as short words ("show", "present", ...).
struct Journal {
    std::vector<std::string> entries;
    bool record = true;

    void add(std::string e) {
        if (record) entries.push_back(std::move(e));
    }
    long count(const std::string& e) const;
    // Index of the first entry equal to `e` at or after `from`; -1 when there is none.
    long find(const std::string& e, long from = 0) const;
};

struct FakeWindowState {
    WindowInfo info{{800, 600}, 1.0, false, false, std::nullopt};
    bool active = false;  // becomes true when shown
    bool refuse_icon = false;
    std::optional<std::string> make_current_failure;
    std::optional<Error> present_failure;
    int shown = 0;
    int paint_requests = 0;
    std::vector<std::pair<IconKind, int>> icons;            // kind, side
    std::vector<std::array<std::uint8_t, 4>> icon_corners;  // each icon's top-left pixel, RGBA
    std::vector<std::size_t> trees;  // per frame: nodes in the accessibility tree, 0 for none
    double refresh_rate = 60.0;
    std::function<void()> on_present;  // runs inside present(), e.g. to let the clock move
};

class FakeWindow final : public Window {
  public:
    FakeWindow(Journal& journal, FakeWindowState& state) : journal_(journal), state_(state) {}
    ~FakeWindow() override { journal_.add("window destroyed"); }

    WindowInfo info() const override { return state_.info; }
    NativeHandles native_handles() const override { return {&state_, nullptr}; }
    GlContext gl_context() const override { return {}; }
    void show_and_activate() override;
    common::Result<void, std::string> make_current() override;
    common::Result<void, Error> present() override;
    void request_paint() override { ++state_.paint_requests; }
    double refresh_rate() const override { return state_.refresh_rate; }
    bool thread_has_active_window() const override { return state_.active; }
    IconSizes icon_sizes() const override { return {32, 16}; }
    bool set_icon(IconKind kind, const IconImage& image) override;
    void attach_access_bridge() override { journal_.add("attach bridge"); }
    void update_access_tree(const toolkit::AccessTree* tree) override;

  private:
    Journal& journal_;
    FakeWindowState& state_;
};

// What the fake painter is asked to paint, frame by frame.
using PaintProbe =
    std::function<void(const toolkit::Rgba& clear, const toolkit::Meshes& meshes, PixelSize size)>;

class FakePainter final : public SurfacePainter {
  public:
    FakePainter(Journal& journal, const PaintProbe& probe) : journal_(journal), probe_(probe) {}
    ~FakePainter() override { journal_.add("painter dropped"); }
    void paint(const toolkit::Rgba& clear, const toolkit::Meshes& meshes, PixelSize size,
               const toolkit::PixelRect& region) override;
    void destroy() override { journal_.add("painter destroy"); }

  private:
    Journal& journal_;
    const PaintProbe& probe_;
};

class FakeWindowLayer final : public WindowLayer {
  public:
    Journal journal;
    FakeWindowState window;
    std::optional<Error> create_failure;
    std::optional<std::string> painter_failure;
    PaintProbe on_paint;  // sees every frame the painter is given
    // When set, makes the window instead of a FakeWindow (a test's own surface, say).
    std::function<std::unique_ptr<Window>()> make_window;
    Clock::time_point clock{std::chrono::hours(1)};
    std::vector<std::chrono::milliseconds> sleeps;
    std::optional<WindowAttributes> attributes;
    std::atomic<int> posts{0};  // repaint requests posted through the layer

    // The runner's services over this layer: its painter is a FakePainter that writes here, and
    // there is no icon.
    RunnerServices services();
    common::Result<std::unique_ptr<Window>, Error> create_window(const WindowAttributes& attributes,
                                                                 EventHandler& handler) override;
    void post_repaint(const toolkit::RepaintRequest& request) override;
    void sleep(std::chrono::milliseconds d) override;
    Clock::time_point now() const override { return clock; }

    void advance(double seconds) {
        clock +=
            std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    }
    // Hands posted repaint requests to the handler, as the event loop would on the main thread.
    void deliver_posted(EventHandler& handler);
    // One turn of the loop: posted requests, then the wait check, then the paint message it asked
    // for. Returns whether a frame was asked for.
    bool turn(EventHandler& handler);

  private:
    std::mutex mutex_;
    std::vector<toolkit::RepaintRequest> posted_;
    std::vector<toolkit::RepaintRequest> delivering_;  // kept, so delivering allocates nothing
};

}  // namespace runner::testing
