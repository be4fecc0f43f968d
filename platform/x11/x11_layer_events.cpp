// One X event to the window and the runner: only the server's own say what the window is.
#include <X11/Xatom.h>

#include "freedesktop/atspi_bridge.hpp"
#include "runner/limits.hpp"
#include "x11/crtc_rates.hpp"
#include "x11/x11_keyboard.hpp"
#include "x11/x11_layer.hpp"
#include "x11/x11_window.hpp"

namespace x11 {

namespace {

// Events that tell the window's size, mapping, existence or focus. Anyone may send such an
// event with XSendEvent (send_event set); only the server's own are believed.
bool is_window_state_event(int type) {
    switch (type) {
        case ConfigureNotify:
        case MapNotify:
        case UnmapNotify:
        case DestroyNotify:
        case ReparentNotify:
        case GravityNotify:
        case CirculateNotify:
        case FocusIn:
        case FocusOut:
            return true;
        default:
            return false;
    }
}

// The window's size, mapping and existence, as the server reports them.
void window_state_event(X11Window& window, runner::EventHandler& handler, const XEvent& event) {
    switch (event.type) {
        case ConfigureNotify: {
            if (event.xconfigure.window != window.id()) return;
            window.moved();
            const runner::PixelSize size =
                runner::limits::client_size(event.xconfigure.width, event.xconfigure.height);
            // Minimised, the size is taken and drawn once the window is restored.
            if (window.configured(size)) handler.resized(window.info().client_size);
            return;
        }
        case MapNotify:
            if (event.xmap.window == window.id() && window.mapped())
                handler.resized(window.info().client_size);
            return;
        case UnmapNotify:
            if (event.xunmap.window == window.id() && window.unmapped())
                handler.resized(window.info().client_size);
            return;
        case DestroyNotify:
            if (event.xdestroywindow.window == window.id()) handler.destroyed();
            return;
        default:
            return;
    }
}

void focus_event(X11Window& window, const XFocusChangeEvent& event) {
    // Pointer-root and grab notices say nothing about the window's own focus.
    if (event.detail == NotifyPointer || event.mode == NotifyGrab || event.mode == NotifyUngrab)
        return;
    window.focus(event.type == FocusIn);
}

// Only the server's own word on the pointer: another client could send any position.
void pointer_event(runner::EventHandler& handler, const XEvent& event) {
    if (event.xany.send_event) return;
    if (event.type == LeaveNotify)
        handler.pointer_moved(std::nullopt);
    else if (event.type == MotionNotify)
        handler.pointer_moved(runner::limits::pointer_position(event.xmotion.x, event.xmotion.y));
    else
        handler.pointer_moved(
            runner::limits::pointer_position(event.xcrossing.x, event.xcrossing.y));
}

// The part of the window an Expose names, each corner and side held to a window's range (anyone
// may send one, with any numbers).
toolkit::PixelRect exposed_rect(const XExposeEvent& event) {
    const runner::PixelSize corner = runner::limits::client_size(event.x, event.y);
    const runner::PixelSize sides = runner::limits::client_size(event.width, event.height);
    const auto at = [](std::uint32_t v) { return static_cast<std::int32_t>(v); };
    return {at(corner.width), at(corner.height), at(corner.width + sides.width),
            at(corner.height + sides.height)};
}

}  // namespace

void X11Layer::dispatch(XEvent& event) {
    if (dispatch_display_event(event)) return;
    if (!window_ || !handler_ || event.xany.window != window_->id()) return;
    if (event.xany.send_event && is_window_state_event(event.type)) return;
    switch (event.type) {
        case ConfigureNotify:
        case MapNotify:
        case UnmapNotify:
        case DestroyNotify:
            return window_state_event(*window_, *handler_, event);
        case Expose:
            window_->exposed(exposed_rect(event.xexpose));
            if (event.xexpose.count == 0) paint_requested_ = true;
            return;
        case FocusIn:
        case FocusOut:
            return focus_event(*window_, event.xfocus);
        case MotionNotify:
        case EnterNotify:
        case LeaveNotify:
            return pointer_event(*handler_, event);
        case KeyPress:
        case KeyRelease:
            if (keyboard_) {
                if (auto key = keyboard_->translate(event.xkey)) handler_->key(*key);
            }
            return;
        case ClientMessage:
        case SelectionNotify:
            return client_message_event(*window_, *handler_, event);
        case PropertyNotify:
            return property_event(*window_, event.xproperty);
        default:
            return;
    }
}

// Events about the display rather than the window: the keyboard's, the CRTCs' and the root
// window's resources. Returns whether the event was one.
bool X11Layer::dispatch_display_event(XEvent& event) {
    if (keyboard_ && keyboard_->handle_keymap_event(event)) return true;
    if (crtc_change(randr_event_base_, event)) {
        if (window_) window_->crtcs_changed();
        return true;
    }
    if (event.type == PropertyNotify && event.xproperty.window == DefaultRootWindow(display_)) {
        // Re-read once at the end of this drain, however many changes arrive meanwhile.
        if (event.xproperty.atom == atoms_.resource_manager) resources_changed_ = true;
        return true;
    }
    return false;
}

// The close protocol, and the drag-and-drop conversation.
void X11Layer::client_message_event(X11Window& window, runner::EventHandler& handler,
                                    const XEvent& event) const {
    if (event.type == SelectionNotify) {
        window.drop_target().selection_notify(event.xselection, handler);
        return;
    }
    if (event.xclient.message_type == atoms_.wm_protocols && event.xclient.format == 32 &&
        static_cast<Atom>(event.xclient.data.l[0]) == atoms_.wm_delete_window)
        handler.close_requested();
    else
        window.drop_target().client_message(event.xclient);
}

void X11Layer::property_event(X11Window& window, const XPropertyEvent& event) const {
    if (event.atom == atoms_.net_wm_state || event.atom == atoms_.wm_state) window.states_changed();
    if (event.atom == atoms_.net_wm_name || event.atom == XA_WM_NAME) window.facts_changed();
}

}  // namespace x11
