#pragma once
// The Win32 window layer: the runner's WindowLayer, and the process's one event loop, on the main
// thread, which drives the runner's EventHandler from the message queue.
#include <windows.h>

#include <memory>

#include "common/result.hpp"
#include "runner/error.hpp"
#include "runner/window_layer.hpp"
#include "win32/handles.hpp"

namespace win32 {

class Win32Layer final : public runner::WindowLayer {
  public:
    // The process's loop, created on the first call (which fixes the process's DPI awareness) and
    // kept for later runs. Fails off the main thread.
    static common::Result<Win32Layer*, runner::Error> instance();

    // Runs until the handler asks to exit, then lets it tear down. Fails if already running.
    common::Result<void, runner::Error> run(runner::EventHandler& handler);

    common::Result<std::unique_ptr<runner::Window>, runner::Error> create_window(
        const runner::WindowAttributes& attributes, runner::EventHandler& handler) override;
    void post_repaint(const toolkit::RepaintRequest& request) override;
    void sleep(std::chrono::milliseconds duration) override;
    runner::Clock::time_point now() const override { return runner::Clock::now(); }

    // Dispatches every queued message without waiting, for callers that drive windows
    // themselves (tests).
    void pump();

  private:
    Win32Layer() = default;
    bool init();
    static LRESULT CALLBACK wake_proc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam);
    // Waits for new input until `until` (unset: for input alone); false when it ran to the end
    // with none arriving, so the queue holds nothing new.
    bool wait(const std::optional<runner::Clock::time_point>& until);
    // Dispatches queued messages for at most runner::limits::max_drain_time and
    // max_drain_events; true once the queue is empty (or the handler wants to exit), false when
    // the bound stopped it with messages left.
    bool drain(const runner::EventHandler& handler);
    void paint_past_queue();
    static void dispatch(MSG& msg);

    // A message-only window receives repaint requests posted from any thread; unlike thread
    // messages they are not lost while a modal loop (moving, sizing) runs.
    UniqueHwnd wake_window_;
    // A timer finer than the system's tick (15.6 ms by default), for waits until a refresh
    // deadline; null where the system offers none or none is needed (Wine), and the wait's own
    // timeout serves.
    UniqueHandle fine_timer_;
    runner::EventHandler* handler_ = nullptr;
};

// The private message that carries a repaint request: wParam the frame number, lParam the delay's
// bits.
inline constexpr UINT repaint_message = WM_APP + 1;

}  // namespace win32
