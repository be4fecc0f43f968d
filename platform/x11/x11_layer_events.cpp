// One X event to the window and the runner: only the server's own say what the window is.
#include <X11/Xatom.h>

#include "freedesktop/atspi_bridge.hpp"
#include "runner/limits.hpp"
#include "x11/crtc_rates.hpp"
#include "x11/keyboard.hpp"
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

}  // namespace

void X11Layer::dispatch(XEvent& event) {
    if (keyboard_ && keyboard_->handle_xkb_event(event)) return;
    if (crtc_change(randr_event_base_, event)) {
        if (window_) window_->crtcs_changed();
        return;
    }
    if (event.type == PropertyNotify && event.xproperty.window == DefaultRootWindow(display_)) {
        // Re-read once at the end of this drain, however many changes arrive meanwhile.
        if (event.xproperty.atom == atoms_.resource_manager) resources_changed_ = true;
        return;
    }
    if (!window_ || !handler_ || event.xany.window != window_->id()) return;
    if (event.xany.send_event && is_window_state_event(event.type)) return;
    runner::EventHandler& handler = *handler_;
    switch (event.type) {
        case ConfigureNotify: {
            if (event.xconfigure.window != window_->id()) break;
            window_->moved();
            const runner::PixelSize size =
                runner::limits::client_size(event.xconfigure.width, event.xconfigure.height);
            if (window_->configured(size)) handler.resized(size);
            break;
        }
        case Expose:
            window_->exposed();
            if (event.xexpose.count == 0) paint_requested_ = true;
            break;
        case MapNotify:
            if (event.xmap.window == window_->id() && window_->mapped())
                handler.resized(window_->size());
            break;
        case UnmapNotify:
            if (event.xunmap.window == window_->id() && window_->unmapped())
                handler.resized({0, 0});
            break;
        case FocusIn:
        case FocusOut:
            // Pointer-root and grab notices say nothing about the window's own focus.
            if (event.xfocus.detail == NotifyPointer || event.xfocus.mode == NotifyGrab ||
                event.xfocus.mode == NotifyUngrab)
                break;
            window_->focus(event.type == FocusIn);
            break;
        // Only the server's own word on the pointer: another client could send any position.
        case MotionNotify:
            if (!event.xany.send_event)
                handler.pointer_moved(
                    runner::limits::pointer_position(event.xmotion.x, event.xmotion.y));
            break;
        case EnterNotify:
            if (!event.xany.send_event)
                handler.pointer_moved(
                    runner::limits::pointer_position(event.xcrossing.x, event.xcrossing.y));
            break;
        case LeaveNotify:
            if (!event.xany.send_event) handler.pointer_moved(std::nullopt);
            break;
        case KeyPress:
        case KeyRelease:
            if (keyboard_) {
                if (auto key = keyboard_->translate(event.xkey)) handler.key(*key);
            }
            break;
        case ClientMessage:
            if (event.xclient.message_type == atoms_.wm_protocols && event.xclient.format == 32 &&
                static_cast<Atom>(event.xclient.data.l[0]) == atoms_.wm_delete_window)
                handler.close_requested();
            else
                window_->drop_target().client_message(event.xclient);
            break;
        case SelectionNotify:
            window_->drop_target().selection_notify(event.xselection, handler);
            break;
        case PropertyNotify:
            if (event.xproperty.atom == atoms_.net_wm_state) window_->wm_state_changed();
            if (event.xproperty.atom == atoms_.net_wm_name || event.xproperty.atom == XA_WM_NAME)
                window_->facts_changed();
            break;
        case DestroyNotify:
            if (event.xdestroywindow.window == window_->id()) handler.destroyed();
            break;
        default:
            break;
    }
}

}  // namespace x11
