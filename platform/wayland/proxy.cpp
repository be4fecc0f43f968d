/*
 * Gives each kind of Wayland object an overload of one name, so that `DestroyProxy` finds the
 * right call from the pointer's type alone. Most overloads forward to the matching library call.
 * Four kinds, the seat, keyboard, pointer and data device, first look at the version they were
 * bound with, because their `release` request came later than the interface itself. None of them
 * checks for null or for objects that still depend on the one destroyed.
 */
#include "wayland/proxy.hpp"

#include <wayland-client.h>
#include <wayland-cursor.h>
#include <wayland-egl.h>

#include "wayland/protocols/fractional-scale-v1-client-protocol.h"
#include "wayland/protocols/viewporter-client-protocol.h"
#include "wayland/protocols/xdg-decoration-unstable-v1-client-protocol.h"
#include "wayland/protocols/xdg-shell-client-protocol.h"

namespace wayland {

void destroy_proxy(wl_display* display) {
    // Closes the connection, so proxies made from this display must be gone by now.
    wl_display_disconnect(display);
}
void destroy_proxy(wl_registry* proxy) {
    wl_registry_destroy(proxy);
}
void destroy_proxy(wl_compositor* proxy) {
    wl_compositor_destroy(proxy);
}
void destroy_proxy(wl_output* proxy) {
    wl_output_destroy(proxy);
}
void destroy_proxy(wl_seat* proxy) {
    // Sending `release` on an object bound below the version that added it is a protocol error.
    // The plain destroy frees only the client's proxy and tells the compositor nothing.
    if (wl_seat_get_version(proxy) >= WL_SEAT_RELEASE_SINCE_VERSION)
        wl_seat_release(proxy);
    else
        wl_seat_destroy(proxy);
}
void destroy_proxy(wl_shm* proxy) {
    wl_shm_destroy(proxy);
}
void destroy_proxy(wl_surface* proxy) {
    wl_surface_destroy(proxy);
}
void destroy_proxy(wl_callback* proxy) {
    wl_callback_destroy(proxy);
}
void destroy_proxy(wl_keyboard* proxy) {
    if (wl_keyboard_get_version(proxy) >= WL_KEYBOARD_RELEASE_SINCE_VERSION)
        wl_keyboard_release(proxy);
    else
        wl_keyboard_destroy(proxy);
}
void destroy_proxy(wl_pointer* proxy) {
    if (wl_pointer_get_version(proxy) >= WL_POINTER_RELEASE_SINCE_VERSION)
        wl_pointer_release(proxy);
    else
        wl_pointer_destroy(proxy);
}
void destroy_proxy(wl_buffer* proxy) {
    wl_buffer_destroy(proxy);
}
void destroy_proxy(wl_shm_pool* proxy) {
    // Buffers already made from the pool stay valid; the compositor keeps the memory mapped until
    // they are gone too.
    wl_shm_pool_destroy(proxy);
}
void destroy_proxy(wl_data_offer* proxy) {
    wl_data_offer_destroy(proxy);
}
void destroy_proxy(wl_event_queue* queue) {
    // Proxies assigned to the queue must be destroyed before it.
    wl_event_queue_destroy(queue);
}
void destroy_proxy(wl_cursor_theme* theme) {
    // Frees the theme's cursors and their buffers too, so a buffer taken from a cursor image must
    // not be used afterwards.
    wl_cursor_theme_destroy(theme);
}
void destroy_proxy(wl_data_device_manager* proxy) {
    wl_data_device_manager_destroy(proxy);
}
void destroy_proxy(wl_data_device* proxy) {
    // The same version test as for the seat: `release` where the bound version knows it, else the
    // client's side alone.
    if (wl_data_device_get_version(proxy) >= WL_DATA_DEVICE_RELEASE_SINCE_VERSION)
        wl_data_device_release(proxy);
    else
        wl_data_device_destroy(proxy);
}
void destroy_proxy(wl_egl_window* window) {
    // A client-side object of the EGL glue library, not a protocol one; it goes before the surface
    // it wraps.
    wl_egl_window_destroy(window);
}
void destroy_proxy(xdg_wm_base* proxy) {
    // A protocol error while xdg_surfaces made from it are still alive.
    xdg_wm_base_destroy(proxy);
}
void destroy_proxy(xdg_surface* proxy) {
    // The role object, here the toplevel, has to be destroyed first.
    xdg_surface_destroy(proxy);
}
void destroy_proxy(xdg_toplevel* proxy) {
    xdg_toplevel_destroy(proxy);
}
void destroy_proxy(wp_viewporter* proxy) {
    wp_viewporter_destroy(proxy);
}
void destroy_proxy(wp_viewport* proxy) {
    wp_viewport_destroy(proxy);
}
void destroy_proxy(wp_fractional_scale_manager_v1* proxy) {
    wp_fractional_scale_manager_v1_destroy(proxy);
}
void destroy_proxy(wp_fractional_scale_v1* proxy) {
    wp_fractional_scale_v1_destroy(proxy);
}
void destroy_proxy(zxdg_decoration_manager_v1* proxy) {
    zxdg_decoration_manager_v1_destroy(proxy);
}
void destroy_proxy(zxdg_toplevel_decoration_v1* proxy) {
    // Must go before its xdg_toplevel; the protocol treats the other order as an error.
    zxdg_toplevel_decoration_v1_destroy(proxy);
}

}  // namespace wayland
