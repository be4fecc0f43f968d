#pragma once
// The window's OpenGL context as the application and the painter see it: a loader of GL functions.
#include "renderer/mesh_painter.hpp"

namespace runner {

struct GlContext {
    renderer::GlLoader loader = nullptr;  // address of a GL function by name, or null
    void* user = nullptr;                 // passed to loader unchanged

    void* proc_address(const char* name) const { return loader ? loader(name, user) : nullptr; }
};

}  // namespace runner
