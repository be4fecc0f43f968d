#pragma once
// Owners for Wayland objects: each destroys its object exactly once, with the request that fits
// it (`release` where the bound version has one, so the compositor frees its side too). A proxy
// converts to its pointer, as the protocol's calls take it.
//
// Owners do not order themselves: where children must go before their parents (a role before
// its surface, every global before the display), their holder declares them parents first, or
// resets them in order.
#include <utility>

struct wl_display;
struct wl_registry;
struct wl_compositor;
struct wl_output;
struct wl_seat;
struct wl_shm;
struct wl_surface;
struct wl_callback;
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

template <class T>
class Proxy {
  public:
    Proxy() = default;
    explicit Proxy(T* proxy) : proxy_(proxy) {}
    ~Proxy() { reset(); }
    Proxy(Proxy&& other) noexcept : proxy_(std::exchange(other.proxy_, nullptr)) {}
    Proxy& operator=(Proxy&& other) noexcept {
        if (this != &other) reset(std::exchange(other.proxy_, nullptr));
        return *this;
    }
    Proxy(const Proxy&) = delete;
    Proxy& operator=(const Proxy&) = delete;

    T* get() const { return proxy_; }
    operator T*() const { return proxy_; }
    void reset(T* proxy = nullptr) {
        if (proxy_) destroy_proxy(proxy_);
        proxy_ = proxy;
    }

  private:
    T* proxy_ = nullptr;
};

}  // namespace wayland
