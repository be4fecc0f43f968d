#pragma once
// The seam between the platform-neutral runner and a platform's window layer (Win32, X11, ...).
//
// The platform owns the event loop on the main thread and calls the EventHandler (the runner) for
// every event. The runner asks the platform for one Window, which owns the native window, its
// OpenGL context and drawing surface; all platform state stays private to the implementation.
// Everything here runs on the main thread, except WindowLayer::post_repaint.
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/result.hpp"
#include "runner/error.hpp"
#include "runner/gl_context.hpp"
#include "runner/icon/image.hpp"
#include "runner/limits.hpp"
#include "runner/settings.hpp"
#include "toolkit/access.hpp"
#include "toolkit/damage.hpp"
#include "toolkit/input.hpp"
#include "toolkit/output.hpp"
#include "toolkit/style.hpp"

namespace runner {

using Clock = std::chrono::steady_clock;

// What the runner reads about the window at the start of every frame.
struct WindowInfo {
    PixelSize client_size;  // physical pixels; 0 x 0 while minimised
    // The window's DPI / 96, which the window keeps as a 64-bit float; from here to the toolkit
    // (its input, pixels-per-point and the accessibility tree) it is this 32-bit float.
    float scale_factor = 1.0f;
    bool minimized = false;
    // Read at the start of every frame, the one word on focus: a change asks for no frame, as
    // nothing drawn depends on it.
    bool focused = false;
    std::optional<toolkit::Theme> system_theme;
};

// Native handles for the application factory's creation context (HWND and HINSTANCE on Windows).
struct NativeHandles {
    void* window = nullptr;
    void* display = nullptr;
};

// The OpenGL request, from the rendering settings.
struct GlRequest {
    bool vsync = true;
    std::uint16_t multisampling = 0;
    std::uint8_t depth_bits = 0;
    std::uint8_t stencil_bits = 0;
    HardwareAcceleration hardware_acceleration = HardwareAcceleration::preferred;
};

// Which of the title bar's buttons work.
struct WindowButtons {
    bool close = true;
    bool minimize = true;
    bool maximize = true;
    friend bool operator==(WindowButtons, WindowButtons) = default;
};

// The window to create, from the settings; it is always created hidden. Every default is what an
// ordinary window gets with nothing asked for, so a layer writes a hint only for what differs.
// platform/runner/README.md says what a layer does with each.
struct WindowAttributes {
    std::string title;   // UTF-8
    std::string app_id;  // reverse DNS; names the window's class (X11)
    // Set only when the settings name one (Windows: the window's AppUserModelID; without it the
    // system groups the window by its executable, as shortcuts expect).
    bool app_id_set = false;
    PixelSize inner_size{800, 600};  // the client area, already within min and max
    // Shrink the client area to fit the monitor's work area (only for a size the settings set).
    bool fit_to_monitor = false;
    std::optional<PixelSize> min_inner_size;
    std::optional<PixelSize> max_inner_size;
    std::optional<PixelPosition> position;  // outer top-left; unset: the system's default place
    bool centered = false;                  // centred on the monitor (position is then unset)
    bool fullscreen = false;                // covering its monitor, without a frame
    bool maximized = false;
    bool resizable = true;
    bool decorations = true;
    WindowButtons buttons;
    WindowLevel level = WindowLevel::normal;
    bool activate = true;  // activated when shown
    bool drag_and_drop = true;
    bool taskbar = true;  // a taskbar button
    GlRequest gl;
};

enum class IconKind : unsigned char { big, small };

struct IconSizes {
    int big = 32;  // pixels per side
    int small = 16;
};

// True when the icon holds at least one pixel and its buffer matches its size.
inline bool has_pixels(const IconImage& image) {
    return icon::fills_rgba(image.width, image.height, image.rgba.size());
}

// One native window with its OpenGL context and drawing surface. Destroying it releases the
// surface, then the context, then the window.
class Window {
  public:
    virtual ~Window() = default;

    virtual WindowInfo info() const = 0;
    virtual NativeHandles native_handles() const = 0;
    virtual GlContext gl_context() const = 0;

    // Shows the window (the first frame's step before presenting) in the state the attributes
    // asked for: activated unless `activate` is off, maximised or full screen if asked.
    virtual void show_and_activate() = 0;
    // Makes the context current on the window's surface; details of the failure otherwise.
    virtual common::Result<void, std::string> make_current() = 0;
    // Swaps buffers. Failing gives the OpenGL kind.
    virtual common::Result<void, Error> present() = 0;
    // How many presents ago the picture in the buffer the next frame draws into was current: 1
    // for the last frame's, 0 when unknown (the frame is then drawn whole). Asked with the context
    // current, before drawing.
    virtual int buffer_age() { return 0; }
    // Presents, telling the window system that only `changed` (physical pixels, top-left origin;
    // possibly empty) differs from the last presented frame. Where the system cannot be told,
    // or telling it fails, the same as present().
    virtual common::Result<void, Error> present_changed(const toolkit::PixelRect& changed) {
        (void)changed;
        return present();
    }
    // Asks the window system for a paint message (RedrawWindow with RDW_INTERNALPAINT on Windows).
    virtual void request_paint() = 0;
    // The refresh rate in frames per second of the display the window is on, as the system says,
    // held to limits::refresh_rate's range: 60 where the system says nothing. Read after every
    // present, so a layer answers from what it holds and asks the system only when that changes.
    virtual double refresh_rate() const { return limits::default_refresh_rate; }

    // Icon hooks: whether the calling thread has an active window, the system's icon sizes, and
    // setting one icon from its pixels (false when the system refuses it or `image` has none).
    virtual bool thread_has_active_window() const = 0;
    virtual IconSizes icon_sizes() const = 0;
    virtual bool set_icon(IconKind kind, const IconImage& image) = 0;

    // Accessibility: the bridge is attached at set-up and receives every frame's tree (null while
    // building is off).
    virtual void attach_access_bridge() = 0;
    virtual void update_access_tree(const toolkit::AccessTree* tree) = 0;
};

// What the platform tells the runner. Called on the main thread, from the event loop.
class EventHandler {
  public:
    virtual ~EventHandler() = default;

    // The loop's first resume notice: windows may be created now.
    virtual void resumed() = 0;
    // The window system asks for a paint (WM_PAINT): draw one frame.
    virtual void redraw_requested() = 0;
    // The client area changed size; 0 in either side means minimised. The window's surface
    // already has the new size: the next frame is drawn at what info() reports.
    virtual void resized(PixelSize size) = 0;
    virtual void close_requested() = 0;
    // The window was destroyed by any means.
    virtual void destroyed() = 0;
    virtual void key(const toolkit::KeyEvent& key) = 0;
    // The pointer is over the client area at `position` (physical pixels from its top-left corner,
    // from limits::pointer_position), or has left it (unset). Asks for no frame: hover changes
    // nothing on screen, and the next frame reads where the pointer is.
    virtual void pointer_moved(std::optional<PixelPosition> position) = 0;
    virtual void files_dropped(std::vector<std::string> paths) = 0;
    // The window's system theme or scale factor changed. Both reach the toolkit through
    // Window::info() at the start of every frame, so this only asks for the next frame.
    virtual void window_info_changed() = 0;
    // An assistive client asked for the window for the first time: tree building goes on for
    // good and a frame is drawn at once.
    virtual void access_tree_requested() = 0;
    // An assistive client asked a node to act: it becomes input of the next frame.
    virtual void access_action_requested(const toolkit::AccessActionRequest& request) = 0;
    // A repaint request posted through WindowLayer::post_repaint, now on the main thread.
    virtual void repaint_requested(const toolkit::RepaintRequest& request) = 0;
    // The message queue is empty. Returns when the loop must wake next: unset means sleep until a
    // message comes; an instant at or before now means do not sleep.
    virtual std::optional<Clock::time_point> about_to_wait() = 0;
    // Whether the loop must end now.
    virtual bool exit_requested() const = 0;
    // The loop has ended: tear everything down (exit hook, painter, application, window).
    virtual void loop_exiting() = 0;
};

// The platform's event loop as the runner sees it.
class WindowLayer {
  public:
    virtual ~WindowLayer() = default;

    // Creates the hidden window with its context and surface, current, with the swap interval
    // set. Errors: no OpenGL configuration (window, interface, pixel format) or OpenGL (context,
    // surface, make-current).
    virtual common::Result<std::unique_ptr<Window>, Error> create_window(
        const WindowAttributes& attributes, EventHandler& handler) = 0;
    // Called from threads other than the loop's (the runner takes the loop's own requests at
    // once): hands a repaint request to the event loop, waking it, which passes it to the handler
    // on the main thread. Ignored once the loop has ended. Allocates nothing.
    virtual void post_repaint(const toolkit::RepaintRequest& request) = 0;
    virtual void sleep(std::chrono::milliseconds duration) = 0;
    // The monotonic clock of the loop.
    virtual Clock::time_point now() const = 0;
};

}  // namespace runner
