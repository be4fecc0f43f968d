#pragma once
// Owners for Wayland objects (and the client library's own: an event queue, a cursor theme): each
// destroys its object exactly once, with the request that fits it (`release` where the bound
// version has one, so the compositor frees its side too). A proxy converts to its pointer, as the
// protocol's calls take it.
//
// Owners do not order themselves: where children must go before their parents (a role before
// its surface, every global before the display), their holder declares them parents first, or
// resets them in order.
#include "common/owner.hpp"

struct wl_display;
struct wl_registry;
struct wl_compositor;
struct wl_output;
struct wl_seat;
struct wl_shm;
struct wl_surface;
struct wl_callback;
struct wl_keyboard;
struct wl_pointer;
struct wl_buffer;
struct wl_shm_pool;
struct wl_data_offer;
struct wl_event_queue;
struct wl_cursor_theme;
struct wl_data_device_manager;
struct wl_data_device;
struct wl_egl_window;
struct xdg_wm_base;
struct xdg_surface;
struct xdg_toplevel;
struct wp_viewporter;
struct wp_viewport;
struct wp_fractional_scale_manager_v1;
struct wp_fractional_scale_v1;
struct zxdg_decoration_manager_v1;
struct zxdg_toplevel_decoration_v1;

namespace wayland {

// The destroy request of each kind the layer owns (defined in proxy.cpp).
void destroy_proxy(wl_display* display);  // disconnects
void destroy_proxy(wl_registry* proxy);
void destroy_proxy(wl_compositor* proxy);
void destroy_proxy(wl_output* proxy);
void destroy_proxy(wl_seat* proxy);
void destroy_proxy(wl_shm* proxy);
void destroy_proxy(wl_surface* proxy);
void destroy_proxy(wl_callback* proxy);
void destroy_proxy(wl_keyboard* proxy);
void destroy_proxy(wl_pointer* proxy);
void destroy_proxy(wl_buffer* proxy);
void destroy_proxy(wl_shm_pool* proxy);
void destroy_proxy(wl_data_offer* proxy);
void destroy_proxy(wl_event_queue* queue);
void destroy_proxy(wl_cursor_theme* theme);
void destroy_proxy(wl_data_device_manager* proxy);
void destroy_proxy(wl_data_device* proxy);
void destroy_proxy(wl_egl_window* window);
void destroy_proxy(xdg_wm_base* proxy);
void destroy_proxy(xdg_surface* proxy);
void destroy_proxy(xdg_toplevel* proxy);
void destroy_proxy(wp_viewporter* proxy);
void destroy_proxy(wp_viewport* proxy);
void destroy_proxy(wp_fractional_scale_manager_v1* proxy);
void destroy_proxy(wp_fractional_scale_v1* proxy);
void destroy_proxy(zxdg_decoration_manager_v1* proxy);
void destroy_proxy(zxdg_toplevel_decoration_v1* proxy);

struct DestroyProxy {
    template <class T>
    void operator()(T* proxy) const {
        destroy_proxy(proxy);
    }
};

template <class T>
class Proxy : public common::Owner<T*, DestroyProxy> {
  public:
    using common::Owner<T*, DestroyProxy>::Owner;
    operator T*() const { return this->get(); }
};

}  // namespace wayland
