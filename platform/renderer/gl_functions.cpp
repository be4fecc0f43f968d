#include "renderer/gl_functions.hpp"

namespace renderer::gl {
namespace {

// Converting an object pointer to a function pointer is conditionally supported in C++, and
// supported by every compiler that targets a GL platform; the loader interface needs it.
template <class F>
void load_one(F& slot, GlLoader loader, void* user, const char* name) {
    slot = reinterpret_cast<F>(loader(name, user));
}

}  // namespace

bool load_get_string(Functions& gl, GlLoader loader, void* user) {
    load_one(gl.glGetString, loader, user, "glGetString");
    return gl.glGetString != nullptr;
}

std::string load_all(Functions& gl, GlLoader loader, void* user) {
#define VELOMIRE_GL_LOAD_REQUIRED(type, name) \
    load_one(gl.name, loader, user, #name);   \
    if (gl.name == nullptr) return #name;
    VELOMIRE_GL_REQUIRED(VELOMIRE_GL_LOAD_REQUIRED)
#undef VELOMIRE_GL_LOAD_REQUIRED
#define VELOMIRE_GL_LOAD_OPTIONAL(type, name) load_one(gl.name, loader, user, #name);
    VELOMIRE_GL_OPTIONAL(VELOMIRE_GL_LOAD_OPTIONAL)
#undef VELOMIRE_GL_LOAD_OPTIONAL
    return {};
}

}  // namespace renderer::gl
