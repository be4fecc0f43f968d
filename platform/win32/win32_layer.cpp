#include "win32/win32_layer.hpp"

#include <bit>
#include <cmath>

#include "runner/error_catalogue.hpp"
#include "runner/limits.hpp"
#include "win32/dpi.hpp"
#include "win32/os_functions.hpp"
#include "win32/queued_dpi_change.hpp"
#include "win32/text.hpp"
#include "win32/win32_rasteriser_threads.hpp"
#include "win32/win32_window.hpp"

namespace win32 {

namespace {

// Static initialisation runs on the thread that starts the process, before main: that is the
// main thread the event loop must live on.
const DWORD main_thread_id = GetCurrentThreadId();

constexpr const wchar_t* wake_class_name = L"VelomireWake";

// Workaround(MinGW): CREATE_WAITABLE_TIMER_HIGH_RESOLUTION, which older SDK headers lack.
constexpr DWORD high_resolution_timer = 0x00000002;

}  // namespace

common::Result<Win32Layer*, runner::Error> Win32Layer::instance() {
    if (GetCurrentThreadId() != main_thread_id)
        return common::Unexpected{runner::errors::not_on_main_thread()};
    static std::unique_ptr<Win32Layer> loop;
    static std::string failure;
    if (!loop && failure.empty()) {
        std::unique_ptr<Win32Layer> created(new Win32Layer());
        if (created->init())
            loop = std::move(created);
        else
            failure = last_error_text("creating the wake-up window");
    }
    if (!loop) return common::Unexpected{runner::errors::loop_setup_failed(failure)};
    return loop.get();
}

bool Win32Layer::init() {
    // Before any window exists, as the awareness can be set only once per process.
    set_process_dpi_awareness();
    HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = &Win32Layer::wake_proc;
    wc.hInstance = instance;
    wc.lpszClassName = wake_class_name;
    if (!RegisterClassExW(&wc) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) return false;
    wake_window_.reset(CreateWindowExW(0, wake_class_name, L"", 0, 0, 0, 0, 0, HWND_MESSAGE,
                                       nullptr, instance, nullptr));
    if (!wake_window_) return false;
    SetWindowLongPtrW(wake_window_.get(), GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    // Windows 10 1803+; older systems refuse the flag. Workaround(Wine): Wine's timers expire
    // through the same server timeouts as a wait's own, so there a timer is no finer and only
    // costs one more request to the server a frame.
    if (!running_under_wine())
        fine_timer_.reset(
            CreateWaitableTimerExW(nullptr, nullptr, high_resolution_timer, TIMER_ALL_ACCESS));
    return true;
}

LRESULT CALLBACK Win32Layer::wake_proc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
    if (msg == repaint_message) {
        auto* self = reinterpret_cast<Win32Layer*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
        // A request that arrives after the loop has ended is ignored.
        if (self && self->handler_) {
            const double delay = std::bit_cast<double>(static_cast<std::uint64_t>(lparam));
            self->handler_->repaint_requested({delay, static_cast<std::uint64_t>(wparam)});
        }
        return 0;
    }
    return DefWindowProcW(hwnd, msg, wparam, lparam);
}

void Win32Layer::post_repaint(const toolkit::RepaintRequest& request) {
    // Both values travel inside the message itself: no allocation, nothing shared.
    PostMessageW(wake_window_.get(), repaint_message, static_cast<WPARAM>(request.frame_nr),
                 static_cast<LPARAM>(std::bit_cast<std::uint64_t>(request.delay)));
}

void Win32Layer::sleep(std::chrono::milliseconds duration) {
    Sleep(static_cast<DWORD>(duration.count()));
}

common::Result<std::unique_ptr<runner::Window>, runner::Error> Win32Layer::create_window(
    const runner::WindowAttributes& attributes, runner::EventHandler& handler) {
    // The window sets up its OpenGL as it is made.
    const RasteriserThreads one_rasteriser_thread;
    auto window = Win32Window::create(attributes, handler);
    if (!window) return common::Unexpected{std::move(window.error())};
    std::unique_ptr<runner::Window> w = std::move(*window);
    return w;
}

void Win32Layer::dispatch(MSG& msg) {
    // Whatever this loop takes from the queue was posted: a WM_DPICHANGED among it is not the
    // system's.
    rename_queued_dpi_change(msg);
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
}

void Win32Layer::pump() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
        dispatch(msg);
}

bool Win32Layer::wait(const std::optional<runner::Clock::time_point>& until) {
    if (!until) {
        WaitMessage();
        return true;
    }
    const auto left = *until - now();
    if (left <= runner::Clock::duration::zero()) return true;
    // Rounded up, so the loop never wakes just before the instant and spins.
    const auto ms = std::chrono::ceil<std::chrono::milliseconds>(left).count();
    const DWORD timeout = ms > 0x7FFFFFFF ? 0x7FFFFFFFu : static_cast<DWORD>(ms);
    // The queue was emptied just before (the loop waits only then), so whatever arrives from now
    // on is new input and wakes the wait. Workaround(Wine): with MWMO_INPUTAVAILABLE, Wine 8 keeps
    // answering "input" to a thread whose queue holds none once its window has drawn, and the
    // loop would spin through the whole wait.
    constexpr DWORD wake_on_new_input = 0;
    // A timeout wakes on the system's tick, which would turn a wait for the next refresh
    // (16.7 ms at 60 Hz) into two ticks; short waits go through the fine timer.
    if (fine_timer_ && ms <= 1000) {
        LARGE_INTEGER due{};
        due.QuadPart =
            -std::chrono::ceil<std::chrono::duration<long long, std::ratio<1, 10'000'000>>>(left)
                 .count();
        if (SetWaitableTimer(fine_timer_.get(), &due, 0, nullptr, nullptr, FALSE)) {
            HANDLE timer = fine_timer_.get();
            const DWORD woke =
                MsgWaitForMultipleObjectsEx(1, &timer, timeout, QS_ALLINPUT, wake_on_new_input);
            return woke != WAIT_OBJECT_0 && woke != WAIT_TIMEOUT;
        }
    }
    return MsgWaitForMultipleObjectsEx(0, nullptr, timeout, QS_ALLINPUT, wake_on_new_input) !=
           WAIT_TIMEOUT;
}

bool Win32Layer::drain(const runner::EventHandler& handler) {
    const auto deadline = now() + runner::limits::max_drain_time;
    MSG msg;
    for (int taken = 0; taken < runner::limits::max_drain_events; ++taken) {
        if (handler.exit_requested()) return true;
        if (taken > 0 && now() >= deadline) return false;
        if (!PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) return true;
        dispatch(msg);
    }
    return false;
}

void Win32Layer::paint_past_queue() {
    // The system makes WM_PAINT only once no posted message is left, which under a flood is
    // never: a paint that is due is taken by name, ahead of the rest.
    MSG msg;
    if (PeekMessageW(&msg, nullptr, WM_PAINT, WM_PAINT, PM_REMOVE)) DispatchMessageW(&msg);
}

common::Result<void, runner::Error> Win32Layer::run(runner::EventHandler& handler) {
    if (handler_) return common::Unexpected{runner::errors::already_running()};
    handler_ = &handler;
    handler.resumed();
    // After a wait that ran to its end nothing new has come, and a sweep of the queue would only
    // find it empty (under Wine a request to the server, every paced frame). Whatever arrives
    // from then on is still unread, so the next wait returns at once for it.
    bool may_hold_messages = true;
    while (!handler.exit_requested()) {
        // Bounded, so that a peer posting faster than this reads cannot stop the frames.
        const bool emptied = !may_hold_messages || drain(handler);
        may_hold_messages = true;
        if (handler.exit_requested()) break;
        const auto wake = handler.about_to_wait();
        if (handler.exit_requested()) break;
        if (emptied)
            may_hold_messages = wait(wake);
        else
            paint_past_queue();
    }
    handler.loop_exiting();
    handler_ = nullptr;
    return {};
}

}  // namespace win32
