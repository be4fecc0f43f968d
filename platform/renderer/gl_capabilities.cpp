/*
 * Works out what the current GL context supports by combining its version with its extension
 * names. The names are gathered first, one by one or from a single string, into the same two
 * flags; the version then decides whether a flag matters or the feature is core anyway.
 */
#include "renderer/gl_capabilities.hpp"

#include "renderer/extension_list.hpp"

#include <cstddef>

namespace renderer {
namespace {

using namespace renderer::gl;

constexpr std::string_view srgb_extensions[] = {
    "GL_ARB_framebuffer_sRGB", "GL_EXT_framebuffer_sRGB", "GL_EXT_sRGB_write_control"};
constexpr std::string_view uint_index_extension = "GL_OES_element_index_uint";

struct Found {
    bool srgb = false;
    bool uint_indices = false;

    // Flags are only ever raised, so a later name cannot undo an earlier match.
    void note(std::string_view name) {
        for (auto e : srgb_extensions)
            srgb = srgb || name == e;
        uint_indices = uint_indices || name == uint_index_extension;
    }
};

// A failed query returns null, which becomes an empty view that matches no extension.
std::string_view as_text(const GLubyte* s) {
    return s == nullptr ? std::string_view{} : std::string_view(reinterpret_cast<const char*>(s));
}

}  // namespace

Capabilities detect_capabilities(const Functions& gl, const GlVersion& version) {
    const bool modern = version.major >= 3;
    Found found;
    if (modern && gl.glGetStringi != nullptr) {
        // Starts at 0 so that a failed query, which leaves it untouched, lists nothing.
        GLint count = 0;
        gl.glGetIntegerv(GL_NUM_EXTENSIONS, &count);
        for (GLint i = 0; i < count; ++i) {
            found.note(as_text(gl.glGetStringi(GL_EXTENSIONS, static_cast<GLuint>(i))));
        }
    } else {
        const auto list = as_text(gl.glGetString(GL_EXTENSIONS));
        for (auto e : srgb_extensions)
            found.srgb = found.srgb || has_extension(list, e);
        found.uint_indices = has_extension(list, uint_index_extension);
    }

    Capabilities caps;
    // Loaders may hand out stubs for names the context lacks, so the version decides, not the
    // pointer alone.
    caps.vertex_arrays = modern && gl.glGenVertexArrays != nullptr &&
                         gl.glBindVertexArray != nullptr && gl.glDeleteVertexArrays != nullptr;
    // ES 2.0 needs the extension for 32-bit indices and ES 3.0 does not, but sRGB control depends
    // on an extension in both.
    if (version.es) {
        caps.srgb_control = found.srgb;
        caps.uint_indices = modern || found.uint_indices;
    } else {
        // Desktop OpenGL 3.0 made sRGB framebuffers core.
        caps.srgb_control = modern || found.srgb;
        caps.uint_indices = true;
    }
    return caps;
}

}  // namespace renderer
