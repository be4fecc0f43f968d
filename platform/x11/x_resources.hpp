#pragma once
// Owners for what Xlib hands out: memory it allocated, freed with XFree, and resources on the
// server (a window, a colormap), freed with their own call. Each frees exactly once.
#include <X11/Xlib.h>

#include "common/owner.hpp"

namespace x11 {

struct FreeXMemory {
    void operator()(void* memory) const { XFree(memory); }
};
// Memory an Xlib call allocated (visual lists, hints, fetched names).
template <class T>
class XMemory : public common::Owner<T*, FreeXMemory> {
  public:
    using common::Owner<T*, FreeXMemory>::Owner;
    T* operator->() const { return this->get(); }
    T& operator*() const { return *this->get(); }
};

// A resource on the server, freed with its own call on the display it was made on.
template <int (*free_resource)(Display*, XID)>
struct FreeXResource {
    Display* display = nullptr;
    void operator()(XID id) const { free_resource(display, id); }
};
using XWindowResource = common::Owner<XID, FreeXResource<&XDestroyWindow>>;
using XColormapResource = common::Owner<XID, FreeXResource<&XFreeColormap>>;

}  // namespace x11
