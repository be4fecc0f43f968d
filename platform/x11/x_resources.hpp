#pragma once
// Owners for what Xlib hands out: memory it allocated, freed with XFree, and resources on the
// server (a window, a colormap), freed with their own call. Each frees exactly once.
#include <X11/Xlib.h>

#include <memory>
#include <utility>

namespace x11 {

struct FreeXMemory {
    void operator()(void* memory) const { XFree(memory); }
};
// Memory an Xlib call allocated (visual lists, hints, fetched names).
template <class T>
using XMemory = std::unique_ptr<T, FreeXMemory>;

template <int (*free_resource)(Display*, XID)>
class XResource {
  public:
    XResource() = default;
    XResource(Display* display, XID id) : display_(display), id_(id) {}
    ~XResource() { reset(); }
    XResource(XResource&& other) noexcept
        : display_(other.display_), id_(std::exchange(other.id_, 0)) {}
    XResource& operator=(XResource&& other) noexcept {
        if (this != &other) {
            reset();
            display_ = other.display_;
            id_ = std::exchange(other.id_, 0);
        }
        return *this;
    }
    XResource(const XResource&) = delete;
    XResource& operator=(const XResource&) = delete;

    XID get() const { return id_; }
    explicit operator bool() const { return id_ != 0; }
    void reset() {
        if (id_) free_resource(display_, std::exchange(id_, 0));
    }

  private:
    Display* display_ = nullptr;
    XID id_ = 0;
};

using XWindowResource = XResource<&XDestroyWindow>;
using XColormapResource = XResource<&XFreeColormap>;

}  // namespace x11
