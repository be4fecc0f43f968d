#pragma once
// The native window: its class and procedure, its OpenGL surface, and the runner::Window face
// that the runner drives.
#include <windows.h>

#include <memory>
#include <optional>

#include "runner/window_layer.hpp"
#include "win32/handles.hpp"
#include "win32/theme.hpp"
#include "win32/uia_bridge.hpp"
#include "win32/win32_gl_surface.hpp"

namespace win32 {

class Win32Window final : public runner::Window {
  public:
    // The hidden window with an exact client size (800 x 600 unless set), its OpenGL context
    // current and the swap interval set.
    static common::Result<std::unique_ptr<Win32Window>, runner::Error> create(
        const runner::WindowAttributes& attributes, runner::EventHandler& handler);
    ~Win32Window() override;

    runner::WindowInfo info() const override;
    runner::NativeHandles native_handles() const override;
    runner::GlContext gl_context() const override;
    void show_and_activate() override;
    common::Result<void, std::string> make_current() override;
    common::Result<void, runner::Error> present() override;
    int buffer_age() override;
    void request_paint() override;
    double refresh_rate() const override;
    bool thread_has_active_window() const override;
    runner::IconSizes icon_sizes() const override;
    bool set_icon(runner::IconKind kind, const runner::IconImage& image) override;
    void attach_access_bridge() override;
    void update_access_tree(const toolkit::AccessTree* tree) override;

    HWND hwnd() const { return hwnd_.get(); }
    UINT dpi() const { return dpi_; }
    // As last asked of the system: a DPI change then keeps the pixels.
    bool maximized() const { return maximized_; }

  private:
    explicit Win32Window(runner::EventHandler& handler) : handler_(handler) {}
    static LRESULT CALLBACK window_proc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam);
    LRESULT handle(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam);
    // One handler per group of messages; each returns what the procedure returns.
    LRESULT on_surface_message(HWND hwnd, UINT msg);
    LRESULT on_lifetime_message(UINT msg);
    LRESULT on_pointer_message(HWND hwnd, UINT msg, LPARAM lparam);
    LRESULT on_key_message(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam);
    LRESULT on_shell_message(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam);
    LRESULT on_system_message(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam);
    LRESULT on_placement_message(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam);
    // `suggested`: the system's rectangle for the new DPI; null when there is none to trust.
    void on_dpi_changed(HWND hwnd, UINT dpi, const RECT* suggested);
    // The client size and minimised and maximised states, asked of the system.
    void read_client_state(HWND hwnd);
    void limit_tracking_size(HWND hwnd, MINMAXINFO& info) const;

    runner::EventHandler& handler_;
    UINT dpi_ = 96;
    runner::PixelSize client_size_;
    runner::PixelSize presented_size_;  // the client size at the last present; zero when unknown
    bool minimized_ = false;
    bool maximized_ = false;
    bool fullscreen_ = false;  // from the attributes: a popup covering its monitor
    bool focused_ = false;
    bool tracking_leave_ = false;  // TrackMouseEvent asked for the next WM_MOUSELEAVE
    // From the attributes: client size limits, stacking, and how the window is first shown.
    std::optional<runner::PixelSize> min_client_;
    std::optional<runner::PixelSize> max_client_;
    bool keep_at_bottom_ = false;
    bool activate_ = true;
    int show_command_ = SW_SHOWNORMAL;
    ThemeFollower theme_{system_theme_calls()};
    // Between WM_ENTERSIZEMOVE and WM_EXITSIZEMOVE: a DPI change then keeps the cursor's place.
    bool moving_or_sizing_ = false;
    // The refresh rate, read after every present: asked of the system again only when the window
    // is on another monitor (checked after a move) or the display settings changed.
    mutable HMONITOR rate_monitor_ = nullptr;
    mutable double refresh_rate_ = runner::limits::default_refresh_rate;
    mutable bool monitor_check_ = true;
    mutable bool rate_stale_ = true;
    UiaBridge uia_bridge_;
    // Destroyed last to first: the GL surface, the DC, the window, then the icons it showed.
    UniqueIcon big_icon_;
    UniqueIcon small_icon_;
    UniqueHwnd owner_;  // hidden; owns a window that has no taskbar button
    UniqueHwnd hwnd_;
    UniqueDc dc_;
    std::unique_ptr<GlSurface> gl_;
};

}  // namespace win32
