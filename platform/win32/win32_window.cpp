#include "win32/win32_window.hpp"

#include <shobjidl.h>

#include <cstdint>
#include <string>
#include <vector>

#include "runner/error_catalogue.hpp"
#include "runner/icon/icon_dib.hpp"
#include "runner/limits.hpp"
#include "runner/window_placement.hpp"
#include "win32/dpi.hpp"
#include "win32/queued_dpi_change.hpp"
#include "win32/refresh_rate.hpp"
#include "win32/text.hpp"
#include "win32/theme.hpp"
#include "win32/win32_drop_target.hpp"
#include "win32/win32_keyboard.hpp"
#include "win32/window_frame.hpp"
#include "win32/window_style.hpp"

namespace win32 {

namespace {

constexpr const wchar_t* class_name = L"VelomireWindow";
// The same window without a close command: the class style is what disables the close button, the
// window menu's item and Alt+F4 alike.
constexpr const wchar_t* no_close_class_name = L"VelomireWindowNoClose";

bool register_one(HINSTANCE instance, WNDPROC procedure, const wchar_t* name, UINT extra_style) {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    // OpenGL needs the window to keep one device context for its whole life.
    wc.style = CS_OWNDC | extra_style;
    wc.lpfnWndProc = procedure;
    wc.hInstance = instance;
    wc.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    wc.lpszClassName = name;
    return RegisterClassExW(&wc) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

// Each class is registered once per process, when first needed; it lives as long as the process.
const wchar_t* register_class(HINSTANCE instance, WNDPROC procedure, bool closable) {
    if (closable) {
        static const bool registered = register_one(instance, procedure, class_name, 0);
        return registered ? class_name : nullptr;
    }
    static const bool registered =
        register_one(instance, procedure, no_close_class_name, CS_NOCLOSE);
    return registered ? no_close_class_name : nullptr;
}

void* gl_loader(const char* name, void* user) {
    return static_cast<const GlSurface*>(user)->proc_address(name);
}

// Makes the client area exactly `want`: the frame's size depends on the window's DPI, which is
// only known once the window exists.
void fit_client(HWND hwnd, runner::PixelSize want, DWORD style, DWORD ex_style, UINT dpi) {
    const SIZE outer = outer_size_for_client(static_cast<int>(want.width),
                                             static_cast<int>(want.height), style, ex_style, dpi);
    constexpr UINT flags = SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOOWNERZORDER;
    SetWindowPos(hwnd, nullptr, 0, 0, outer.cx, outer.cy, flags);
    // Correct once by what is still missing, e.g. where the frame is not what the system said.
    RECT client{}, window{};
    GetClientRect(hwnd, &client);
    GetWindowRect(hwnd, &window);
    const LONG dx = static_cast<LONG>(want.width) - (client.right - client.left);
    const LONG dy = static_cast<LONG>(want.height) - (client.bottom - client.top);
    if (dx != 0 || dy != 0)
        SetWindowPos(hwnd, nullptr, 0, 0, window.right - window.left + dx,
                     window.bottom - window.top + dy, flags);
}

runner::DesktopArea area_of(const RECT& r) {
    return {{r.left, r.top},
            {static_cast<std::uint32_t>(r.right - r.left),
             static_cast<std::uint32_t>(r.bottom - r.top)}};
}

// The monitor the window is on: its whole area, or the part that the taskbar and docked bars
// leave free.
runner::DesktopArea monitor_area(HWND hwnd, bool whole) {
    MONITORINFO info{};
    info.cbSize = sizeof info;
    GetMonitorInfoW(MonitorFromWindow(hwnd, MONITOR_DEFAULTTONEAREST), &info);
    return area_of(whole ? info.rcMonitor : info.rcWork);
}

// Fits, centres or fills the monitor as the attributes ask, once the window and its frame exist.
void place_on_monitor(HWND hwnd, const runner::WindowAttributes& a, DWORD style, DWORD ex_style,
                      UINT dpi) {
    constexpr UINT flags = SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOOWNERZORDER;
    if (a.fullscreen) {
        const runner::DesktopArea m = monitor_area(hwnd, true);
        SetWindowPos(hwnd, nullptr, m.origin.x, m.origin.y, static_cast<int>(m.size.width),
                     static_cast<int>(m.size.height), flags);
        return;
    }
    RECT window{}, client{};
    GetWindowRect(hwnd, &window);
    GetClientRect(hwnd, &client);
    const runner::DesktopArea work = monitor_area(hwnd, false);
    const runner::PixelSize frame{
        static_cast<std::uint32_t>((window.right - window.left) - (client.right - client.left)),
        static_cast<std::uint32_t>((window.bottom - window.top) - (client.bottom - client.top))};
    if (a.fit_to_monitor) {
        const runner::PixelSize want = {static_cast<std::uint32_t>(client.right - client.left),
                                        static_cast<std::uint32_t>(client.bottom - client.top)};
        const runner::PixelSize fitted = runner::fit_to_area(want, frame, work);
        if (!(fitted == want)) fit_client(hwnd, fitted, style, ex_style, dpi);
    }
    if (a.centered) {
        GetWindowRect(hwnd, &window);
        const runner::PixelPosition at =
            runner::centred_in(work, {static_cast<std::uint32_t>(window.right - window.left),
                                      static_cast<std::uint32_t>(window.bottom - window.top)});
        SetWindowPos(hwnd, nullptr, at.x, at.y, 0, 0, flags | SWP_NOSIZE);
    }
}

// Owns a window that should have no taskbar button: hidden, so it never shows itself.
HWND create_hidden_owner(HINSTANCE instance) {
    return CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, instance,
                           nullptr);
}

}  // namespace

common::Result<std::unique_ptr<Win32Window>, runner::Error> Win32Window::create(
    const runner::WindowAttributes& a, runner::EventHandler& handler) {
    HINSTANCE instance = GetModuleHandleW(nullptr);
    const wchar_t* window_class =
        register_class(instance, &Win32Window::window_proc, a.buttons.close);
    if (!window_class)
        return common::Unexpected{
            runner::errors::creating_window(last_error_text("RegisterClassExW"))};

    std::unique_ptr<Win32Window> w(new Win32Window(handler));
    const auto [style, ex_style] = window_style_for(a);
    const runner::PixelSize size = a.inner_size;
    w->min_client_ = a.min_inner_size;
    w->max_client_ = a.max_inner_size;
    w->fullscreen_ = a.fullscreen;
    w->keep_at_bottom_ = a.level == runner::WindowLevel::always_on_bottom;
    w->activate_ = a.activate;
    w->show_command_ = show_command_for(a);
    const SIZE outer = outer_size_for_client(static_cast<int>(size.width),
                                             static_cast<int>(size.height), style, ex_style, 96);
    const std::wstring title = wide_from_utf8(a.title);
    // Only a set id: without one the system groups the window with its executable's shortcuts.
    // One window per process, so the process's id is the window's.
    if (a.app_id_set)
        (void)SetCurrentProcessExplicitAppUserModelID(wide_from_utf8(a.app_id).c_str());
    HWND owner = nullptr;
    if (!a.taskbar) {
        w->owner_.reset(create_hidden_owner(instance));
        owner = w->owner_.get();
    }
    const int x = a.position ? a.position->x : CW_USEDEFAULT;
    const int y = a.position ? a.position->y : CW_USEDEFAULT;
    // Created hidden: the runner shows it once the first frame is drawn.
    HWND hwnd = CreateWindowExW(ex_style, window_class, title.c_str(), style, x, y, outer.cx,
                                outer.cy, owner, nullptr, instance, w.get());
    if (!hwnd)
        return common::Unexpected{
            runner::errors::creating_window(last_error_text("CreateWindowExW"))};
    w->hwnd_.reset(hwnd);
    fit_client(hwnd, size, style, ex_style, w->dpi_);
    place_on_monitor(hwnd, a, style, ex_style, w->dpi_);
    w->read_client_state(hwnd);
    if (a.drag_and_drop) accept_dropped_files(hwnd);
    w->theme_.start(hwnd);

    w->dc_ = window_dc(hwnd);
    if (!w->dc_)
        return common::Unexpected{runner::errors::creating_window(last_error_text("GetDC"))};
    auto gl = create_gl_surface(hwnd, w->dc_.get(), a.gl);
    if (!gl) return common::Unexpected{std::move(gl.error())};
    w->gl_ = std::move(*gl);
    return w;
}

Win32Window::~Win32Window() {
    // Providers handed to assistive clients are released while the window still exists.
    uia_bridge_.detach();
    // From here on the procedure must not reach this half-destroyed object.
    if (HWND hwnd = hwnd_.get()) SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
    gl_.reset();
    dc_.reset();
    hwnd_.reset();
}

LRESULT CALLBACK Win32Window::window_proc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
    if (msg == WM_NCCREATE) {
        auto* cs = reinterpret_cast<CREATESTRUCTW*>(lparam);
        auto* self = static_cast<Win32Window*>(cs->lpCreateParams);
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
        self->dpi_ = window_dpi(hwnd);
        enable_non_client_dpi_scaling(hwnd);
        return DefWindowProcW(hwnd, msg, wparam, lparam);
    }
    auto* self = reinterpret_cast<Win32Window*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (!self) return DefWindowProcW(hwnd, msg, wparam, lparam);
    return self->handle(hwnd, msg, wparam, lparam);
}

LRESULT Win32Window::handle(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
    // The accessibility bridge watches focus and the window's end, and takes its own messages.
    if (uia_bridge_.on_message(msg, wparam, lparam)) return 0;
    switch (msg) {
        case WM_PAINT:
        case WM_ERASEBKGND:
        case WM_SIZE:
            return on_surface_message(hwnd, msg);
        case WM_CLOSE:
        case WM_DESTROY:
        case WM_SETFOCUS:
        case WM_KILLFOCUS:
            return on_lifetime_message(msg);
        case WM_MOUSEMOVE:
        case WM_MOUSELEAVE:
            return on_pointer_message(hwnd, msg, lparam);
        case WM_KEYDOWN:
        case WM_KEYUP:
        case WM_SYSKEYDOWN:
        case WM_SYSKEYUP:
            return on_key_message(hwnd, msg, wparam, lparam);
        case WM_DROPFILES:
        case WM_GETOBJECT:
            return on_shell_message(hwnd, msg, wparam, lparam);
        case WM_SETTINGCHANGE:
        case WM_DISPLAYCHANGE:
        case WM_DPICHANGED:
        case queued_dpi_change_message:
            return on_system_message(hwnd, msg, wparam, lparam);
        case WM_MOVE:
        case WM_GETMINMAXINFO:
        case WM_WINDOWPOSCHANGING:
        case WM_SYSCOMMAND:
        case WM_ENTERSIZEMOVE:
        case WM_EXITSIZEMOVE:
            return on_placement_message(hwnd, msg, wparam, lparam);
        default:
            return DefWindowProcW(hwnd, msg, wparam, lparam);
    }
}

// Painting, erasing and sizing the client area.
LRESULT Win32Window::on_surface_message(HWND hwnd, UINT msg) {
    if (msg == WM_ERASEBKGND) return 1;  // every frame covers the whole client area
    if (msg == WM_PAINT) {
        // The frame covers the whole client area, so validating all of it is all that
        // BeginPaint/EndPaint would add, at twice the cost; the internal-paint request was
        // consumed when this message was retrieved.
        ValidateRect(hwnd, nullptr);
        if (gl_) handler_.redraw_requested();
        return 0;
    }
    // WM_SIZE: anyone may post it with any size and state, so its parameters are not read: it
    // only says when to ask the window itself.
    read_client_state(hwnd);
    if (gl_) handler_.resized(client_size_);
    return 0;
}

// Closing, destruction and focus.
LRESULT Win32Window::on_lifetime_message(UINT msg) {
    switch (msg) {
        case WM_CLOSE:
            // The window stays: the runner closes it after one more frame.
            handler_.close_requested();
            break;
        case WM_DESTROY:
            handler_.destroyed();
            break;
        case WM_SETFOCUS:
        case WM_KILLFOCUS:
            focused_ = msg == WM_SETFOCUS;
            break;
    }
    return 0;
}

LRESULT Win32Window::on_pointer_message(HWND hwnd, UINT msg, LPARAM lparam) {
    if (msg == WM_MOUSELEAVE) {
        tracking_leave_ = false;
        handler_.pointer_moved(std::nullopt);
        return 0;
    }
    // Windows says when the pointer leaves only to a window that asked since it entered.
    if (!tracking_leave_) {
        TRACKMOUSEEVENT track{sizeof(track), TME_LEAVE, hwnd, 0};
        tracking_leave_ = TrackMouseEvent(&track) != FALSE;
    }
    // Signed 16-bit client coordinates: left of or above the client area while a button holds
    // the pointer.
    handler_.pointer_moved(runner::limits::pointer_position(
        static_cast<std::int16_t>(LOWORD(lparam)), static_cast<std::int16_t>(HIWORD(lparam))));
    return 0;
}

LRESULT Win32Window::on_key_message(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
    handler_.key(key_event_from_message(msg, wparam, lparam));
    // DefWindowProc still turns Alt+F4 into SC_CLOSE.
    if (msg == WM_SYSKEYDOWN || msg == WM_SYSKEYUP)
        return DefWindowProcW(hwnd, msg, wparam, lparam);
    return 0;
}

// Dropped files and assistive clients asking for the window's provider.
LRESULT Win32Window::on_shell_message(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
    if (msg == WM_DROPFILES) {
        handler_.files_dropped(take_dropped_paths(reinterpret_cast<HDROP>(wparam)));
        return 0;
    }
    LRESULT result = 0;
    if (uia_bridge_.on_get_object(wparam, lparam, result)) return result;
    return DefWindowProcW(hwnd, msg, wparam, lparam);
}

// The system's settings, displays and DPI changed.
LRESULT Win32Window::on_system_message(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
    switch (msg) {
        case WM_SETTINGCHANGE:
            if (theme_.settings_changed(hwnd)) handler_.window_info_changed();
            break;
        case WM_DISPLAYCHANGE:
            monitor_check_ = rate_stale_ = true;
            break;
        case WM_DPICHANGED:
            // Handled in win32_window_dpi.cpp. The system sends it on this thread, with the
            // rectangle it suggests in lParam (a null one suggests nothing). From another thread it
            // may come from another process, whose pointer means nothing here: then, as when
            // posted, the DPI is asked of the system and nothing is read.
            // Workaround(Wine): it passes another process's rectangle pointer on unmarshalled.
            if (!queued_dpi_changes_renamed() || InSendMessageEx(nullptr) != ISMEX_NOSEND)
                on_dpi_changed(hwnd, window_dpi(hwnd), nullptr);
            else
                on_dpi_changed(hwnd, LOWORD(wparam), reinterpret_cast<const RECT*>(lparam));
            return 0;
        case queued_dpi_change_message:
            on_dpi_changed(hwnd, window_dpi(hwnd), nullptr);
            return 0;
    }
    return DefWindowProcW(hwnd, msg, wparam, lparam);
}

// Moving, sizing and stacking, by the user or by anyone.
LRESULT Win32Window::on_placement_message(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
    switch (msg) {
        case WM_MOVE:
            monitor_check_ = true;  // perhaps onto another monitor
            break;
        // Both carry a pointer, which the system copies into this process when another one
        // sends them and refuses to post (ERROR_MESSAGE_SYNC_ONLY), Wine too: it can be trusted.
        case WM_GETMINMAXINFO:
            if (lparam) limit_tracking_size(hwnd, *reinterpret_cast<MINMAXINFO*>(lparam));
            return 0;
        case WM_WINDOWPOSCHANGING: {
            auto* pos = reinterpret_cast<WINDOWPOS*>(lparam);
            if (keep_at_bottom_ && pos && !(pos->flags & SWP_NOZORDER))
                pos->hwndInsertAfter = HWND_BOTTOM;
            break;
        }
        case WM_SYSCOMMAND: {
            // The system's move, size and menu loops run in here, reading the queue themselves.
            const ForeignLoopScope foreign_loop;
            return DefWindowProcW(hwnd, msg, wparam, lparam);
        }
        case WM_ENTERSIZEMOVE:
        case WM_EXITSIZEMOVE:
            moving_or_sizing_ = msg == WM_ENTERSIZEMOVE;
            break;
    }
    return DefWindowProcW(hwnd, msg, wparam, lparam);
}

// The settings' minimum and maximum client sizes, as the outer sizes the system tracks while the
// user sizes the window and when anyone sets its size.
void Win32Window::limit_tracking_size(HWND hwnd, MINMAXINFO& info) const {
    if (!min_client_ && !max_client_) return;
    const DWORD style = static_cast<DWORD>(GetWindowLongPtrW(hwnd, GWL_STYLE));
    const DWORD ex_style = static_cast<DWORD>(GetWindowLongPtrW(hwnd, GWL_EXSTYLE));
    const auto outer = [&](runner::PixelSize s) {
        return outer_size_for_client(static_cast<int>(s.width), static_cast<int>(s.height), style,
                                     ex_style, dpi_);
    };
    if (min_client_) {
        const SIZE o = outer(*min_client_);
        info.ptMinTrackSize = {o.cx, o.cy};
    }
    if (max_client_) {
        const SIZE o = outer(*max_client_);
        info.ptMaxTrackSize = {o.cx, o.cy};
    }
}

void Win32Window::read_client_state(HWND hwnd) {
    // Kept here so that reading the window's state each frame costs no system call.
    RECT client{};
    GetClientRect(hwnd, &client);
    client_size_ =
        runner::limits::client_size(client.right - client.left, client.bottom - client.top);
    minimized_ = IsIconic(hwnd) != FALSE;
    maximized_ = IsZoomed(hwnd) != FALSE;
    // A minimised window's buffers may be given up; the first frame after it is drawn whole.
    if (minimized_) presented_size_ = {};
}

double Win32Window::refresh_rate() const {
    if (monitor_check_) {
        monitor_check_ = false;
        HMONITOR monitor = MonitorFromWindow(hwnd_.get(), MONITOR_DEFAULTTONEAREST);
        if (monitor != rate_monitor_) {
            rate_monitor_ = monitor;
            rate_stale_ = true;
        }
    }
    if (rate_stale_) {
        rate_stale_ = false;
        refresh_rate_ = monitor_refresh_rate(rate_monitor_);
    }
    return refresh_rate_;
}

runner::WindowInfo Win32Window::info() const {
    runner::WindowInfo i;
    i.client_size = client_size_;
    i.scale_factor = static_cast<float>(static_cast<double>(dpi_) / 96.0);
    i.minimized = minimized_;
    i.focused = focused_;
    i.system_theme = theme_.system_theme();
    return i;
}

runner::NativeHandles Win32Window::native_handles() const {
    return {hwnd_.get(), GetModuleHandleW(nullptr)};
}

runner::GlContext Win32Window::gl_context() const {
    return {&gl_loader, gl_.get()};
}

void Win32Window::show_and_activate() {
    ShowWindow(hwnd_.get(), show_command_);
    if (keep_at_bottom_)
        SetWindowPos(hwnd_.get(), HWND_BOTTOM, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

common::Result<void, std::string> Win32Window::make_current() {
    return gl_->make_current();
}

common::Result<void, runner::Error> Win32Window::present() {
    presented_size_ = {};
    if (auto swapped = gl_->swap_buffers(); !swapped)
        return common::Unexpected{runner::errors::present_failed(swapped.error())};
    presented_size_ = client_size_;
    return {};
}

// A swap-copy surface's back buffer still holds the last frame, unless the surface has been
// resized since (its buffers are then made anew).
int Win32Window::buffer_age() {
    const bool kept =
        gl_->keeps_back_buffer() && presented_size_.width > 0 && presented_size_ == client_size_;
    return kept ? 1 : 0;
}

// WGL and EGL window surfaces follow the window's size by themselves.

void Win32Window::request_paint() {
    RedrawWindow(hwnd_.get(), nullptr, nullptr, RDW_INTERNALPAINT);
}

bool Win32Window::thread_has_active_window() const {
    // A window shown without activation may never become active; shown is enough for its icon.
    return GetActiveWindow() != nullptr || (!activate_ && IsWindowVisible(hwnd_.get()));
}

runner::IconSizes Win32Window::icon_sizes() const {
    return {GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CXSMICON)};
}

bool Win32Window::set_icon(runner::IconKind kind, const runner::IconImage& image) {
    const bool big = kind == runner::IconKind::big;
    // The pixels as an icon resource holds them: nothing to encode or compress.
    std::vector<std::uint8_t> dib = runner::icon::icon_dib(image.width, image.height, image.rgba);
    if (dib.empty()) return false;
    // 0x00030000: the icon format version that CreateIconFromResourceEx expects.
    UniqueIcon icon(CreateIconFromResourceEx(dib.data(), static_cast<DWORD>(dib.size()), TRUE,
                                             0x00030000, static_cast<int>(image.width),
                                             static_cast<int>(image.height), LR_DEFAULTCOLOR));
    if (!icon) return false;
    SendMessageW(hwnd_.get(), WM_SETICON, big ? ICON_BIG : ICON_SMALL,
                 reinterpret_cast<LPARAM>(icon.get()));
    // The window now shows the new icon; the one it replaced can go.
    (big ? big_icon_ : small_icon_) = std::move(icon);
    return true;
}

void Win32Window::attach_access_bridge() {
    uia_bridge_.attach(hwnd_.get(), handler_);
}

void Win32Window::update_access_tree(const toolkit::AccessTree* tree) {
    uia_bridge_.update(tree);
}

}  // namespace win32
