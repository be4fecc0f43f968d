// Velomire's own frames, measured the way minimal_wgl measures its clear-and-swap: the real
// event loop, window, OpenGL layer, painter, runner and view, with the window's present() timed.
// Runs for the given number of seconds (default 5), then closes the window as a user would.
#include <windows.h>

#include <cstdlib>

#include "process_report.hpp"
#include "runner/runner.hpp"
#include "view/my_app.hpp"
#include "win32/win32_layer.hpp"

namespace {

// Puts a counting layer between the runner and the real window layer, so each window the runner
// creates comes back wrapped. The wrapper's present() forwards the call, counts it and, once the
// run time is over, posts WM_CLOSE to the real window. When the event loop has returned without an
// error, main prints the counts. These globals are what main and the wrapper share, so run_seconds
// must be set before the loop starts.
bench::FrameCounter counter;
double run_seconds = 5.0;
double started = 0.0;

// Forwards everything to the real window and counts what it presents.
class CountingWindow final : public runner::Window {
  public:
    explicit CountingWindow(std::unique_ptr<runner::Window> w) : w_(std::move(w)) {}
    runner::WindowInfo info() const override { return w_->info(); }
    runner::NativeHandles native_handles() const override { return w_->native_handles(); }
    runner::GlContext gl_context() const override { return w_->gl_context(); }
    void show_and_activate() override { w_->show_and_activate(); }
    common::Result<void, std::string> make_current() override { return w_->make_current(); }
    common::Result<void, runner::Error> present() override {
        auto result = w_->present();
        counter.presented();
        // Time runs from the end of the first present, which keeps start-up out of it: with 5
        // seconds and a first frame at 0.4, the close is posted by the first present that ends
        // after 5.4.
        if (counter.frames == 1) started = bench::seconds_since_process_start();
        if (counter.frames > 1 && bench::seconds_since_process_start() - started > run_seconds &&
            !closing_) {
            // More frames may be presented before the message is handled; the flag keeps them from
            // posting it again.
            closing_ = true;
            // Posted, not sent, so that this present() returns to its caller before the window
            // procedure sees the close.
            PostMessageW(static_cast<HWND>(w_->native_handles().window), WM_CLOSE, 0, 0);
        }
        return result;
    }
    void request_paint() override { w_->request_paint(); }
    bool thread_has_active_window() const override { return w_->thread_has_active_window(); }
    runner::IconSizes icon_sizes() const override { return w_->icon_sizes(); }
    bool set_icon(runner::IconKind k, const runner::IconImage& image) override {
        return w_->set_icon(k, image);
    }
    void attach_access_bridge() override { w_->attach_access_bridge(); }
    void update_access_tree(const toolkit::AccessTree* t) override { w_->update_access_tree(t); }

  private:
    std::unique_ptr<runner::Window> w_;
    bool closing_ = false;
};

class CountingLayer final : public runner::WindowLayer {
  public:
    explicit CountingLayer(runner::WindowLayer& real) : real_(real) {}
    common::Result<std::unique_ptr<runner::Window>, runner::Error> create_window(
        const runner::WindowAttributes& a, runner::EventHandler& h) override {
        auto w = real_.create_window(a, h);
        if (!w) return w;
        // Held as the base type so that the return converts straight into the Result.
        std::unique_ptr<runner::Window> counted = std::make_unique<CountingWindow>(std::move(*w));
        return counted;
    }
    void post_repaint(const toolkit::RepaintRequest& r) override { real_.post_repaint(r); }
    void sleep(std::chrono::milliseconds d) override { real_.sleep(d); }
    runner::Clock::time_point now() const override { return real_.now(); }

  private:
    // Not owned: the real layer must outlive this one.
    runner::WindowLayer& real_;
};

}  // namespace

int main(int argc, char** argv) {
    // Text that is no number gives 0, which closes the window at about the second frame.
    if (argc > 1) run_seconds = std::atof(argv[1]);
    auto loop = win32::Win32Layer::instance();
    if (!loop) return 1;
    CountingLayer layer(**loop);
    runner::Runner r(layer, "Velomire", runner::Settings{},
                     [](const runner::CreationContext&) -> runner::AppResult {
                         std::unique_ptr<runner::App> app = std::make_unique<view::MyApp>();
                         return app;
                     });
    // The real layer runs the loop; the runner reaches it through the counting one.
    if (!(*loop)->run(r) || !r.result()) return 1;
    counter.print("Velomire");
    return 0;
}
