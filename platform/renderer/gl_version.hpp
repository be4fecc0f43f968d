#pragma once
// Reading the context's version strings and choosing the shader dialect from them.
// Pure text handling: no GL call, so it is tested without a context.
#include <optional>
#include <string_view>

namespace renderer {

struct GlVersion {
    bool es = false;  // OpenGL ES rather than desktop OpenGL
    int major = 0;
    int minor = 0;
};

// GL_VERSION as drivers report it: "4.5 (Compatibility Profile) Mesa 22.3.6", "3.3.0 - Build ...",
// "OpenGL ES 3.2 Mesa ...", "OpenGL ES-CM 1.1". Empty when no version number can be found.
std::optional<GlVersion> parse_gl_version(std::string_view text);

// OpenGL 2.0 or OpenGL ES 2.0 at least: shaders and buffer objects are core from there on.
constexpr bool is_supported(const GlVersion& v) {
    return v.major >= 2;
}

// GL_SHADING_LANGUAGE_VERSION as a number, major * 100 + minor: "4.50 ..." -> 450,
// "OpenGL ES GLSL ES 1.0.17" -> 100, "1.20" -> 120. 0 when unreadable.
int parse_glsl_version(std::string_view text);

enum class ShaderDialect {
    glsl110,       // OpenGL 2.0
    glsl120,       // OpenGL 2.1
    glsl140,       // OpenGL 3.1 and 3.2, core or not
    glsl330_core,  // OpenGL 3.3 and later, which a core profile requires
    glsl_es100,    // OpenGL ES 2.0
    glsl_es300,    // OpenGL ES 3.0 and later
};

// The newest dialect of the list that the context's shading language accepts.
ShaderDialect choose_dialect(bool es, int glsl_version);

}  // namespace renderer
