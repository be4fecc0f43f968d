#pragma once
// Owners of EGL objects that belong to a display: each destroys its object when it goes, so no
// error path leaves a context or a surface behind.
#include "common/owner.hpp"
#include "egl/egl_api.hpp"

namespace egl {

struct DestroyContext {
    const Api* api = nullptr;
    Display display = no_display;
    void operator()(Context context) const { api->destroy_context(display, context); }
};
struct DestroySurface {
    const Api* api = nullptr;
    Display display = no_display;
    void operator()(Surface surface) const { api->destroy_surface(display, surface); }
};

using ContextObject = common::Owner<Context, DestroyContext>;
using SurfaceObject = common::Owner<Surface, DestroySurface>;

}  // namespace egl
