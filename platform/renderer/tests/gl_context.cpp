/*
 * Puts test answers between the painter and the real GL. The loader hands out wrappers for the
 * version strings, build status and logs, and keeps the real functions in globals so that the
 * wrappers can forward what they do not answer. These globals are shared by every painter in the
 * process, and each lookup of a wrapped function overwrites the pointer kept from the one before.
 */
#include "gl_context.hpp"

#include <cstring>

#include "renderer/gl_types.hpp"

namespace renderer::testing {
namespace {

using namespace renderer::gl;

using GetString = const GLubyte* (*)(GLenum);
using GetObjectiv = void (*)(GLuint, GLenum, GLint*);
using GetInfoLog = void (*)(GLuint, GLsizei, GLsizei*, GLchar*);

Pretend g_pretend;
GetString g_get_string = nullptr;
GetObjectiv g_get_shaderiv = nullptr;
GetObjectiv g_get_programiv = nullptr;

constexpr char fake_log[] = "0:1(1): error: pretend failure for the test";

const GLubyte* as_gl(const char* s) {
    return reinterpret_cast<const GLubyte*>(s);
}

// Reads g_pretend on each call, so an answer lasts only as long as the Pretend. With neither an
// answer nor a real function it returns null, which is how the tests play a missing context.
const GLubyte* pretend_get_string(GLenum name) {
    if (name == GL_VERSION && g_pretend.version) return as_gl(g_pretend.version);
    if (name == GL_SHADING_LANGUAGE_VERSION && g_pretend.glsl) return as_gl(g_pretend.glsl);
    if (name == GL_EXTENSIONS && g_pretend.extensions) return as_gl(g_pretend.extensions);
    return g_get_string ? g_get_string(name) : nullptr;
}

// Fakes the report, not the build: the driver still compiles or links as usual, and only the
// status and log length are replaced. Other queries reach the driver.
void answer(GetObjectiv real, bool fail, GLenum status, GLuint object, GLenum pname, GLint* out) {
    if (fail && pname == status) {
        *out = GL_FALSE;
    } else if (fail && pname == GL_INFO_LOG_LENGTH) {
        *out = static_cast<GLint>(sizeof fake_log);
    } else {
        real(object, pname, out);
    }
}

void pretend_get_shaderiv(GLuint shader, GLenum pname, GLint* out) {
    answer(g_get_shaderiv, g_pretend.fail_compile, GL_COMPILE_STATUS, shader, pname, out);
}

void pretend_get_programiv(GLuint program, GLenum pname, GLint* out) {
    answer(g_get_programiv, g_pretend.fail_link, GL_LINK_STATUS, program, pname, out);
}

void pretend_info_log(GLuint, GLsizei size, GLsizei* length, GLchar* log) {
    const auto n = static_cast<GLsizei>(std::strlen(fake_log));
    // Cuts the text to leave room for the terminator: a buffer of 10 gets 9 characters and a null.
    // `size` must be at least 1.
    const GLsizei copied = n < size ? n : size - 1;
    std::memcpy(log, fake_log, static_cast<std::size_t>(copied));
    log[copied] = '\0';
    if (length) *length = copied;
}

template <class F>
F real_function(const char* name, void* user) {
    return reinterpret_cast<F>(user ? headless::HeadlessGl::load(name, user) : nullptr);
}

}  // namespace

void* pretending_loader(const char* name, void* user) {
    const std::string_view n = name;
    // Wrapped even when `user` is null, so creation gets past the lookup and fails on the null
    // answer instead.
    if (n == "glGetString") {
        g_get_string = real_function<GetString>(name, user);
        return reinterpret_cast<void*>(&pretend_get_string);
    }
    if (n == "glGetShaderiv") {
        g_get_shaderiv = real_function<GetObjectiv>(name, user);
        return reinterpret_cast<void*>(&pretend_get_shaderiv);
    }
    if (n == "glGetProgramiv") {
        g_get_programiv = real_function<GetObjectiv>(name, user);
        return reinterpret_cast<void*>(&pretend_get_programiv);
    }
    // Unlike the status wrappers, the log function is chosen at lookup, so the Pretend must
    // already be in force when the painter loads its functions.
    if (n == "glGetShaderInfoLog" && g_pretend.fail_compile) {
        return reinterpret_cast<void*>(&pretend_info_log);
    }
    if (n == "glGetProgramInfoLog" && g_pretend.fail_link) {
        return reinterpret_cast<void*>(&pretend_info_log);
    }
    return user ? headless::HeadlessGl::load(name, user) : nullptr;
}

ScopedPretend::ScopedPretend(const Pretend& p) {
    g_pretend = p;
}
ScopedPretend::~ScopedPretend() {
    // Goes back to the defaults, not to an earlier Pretend, so scopes must not be nested.
    g_pretend = {};
}

common::Result<std::unique_ptr<headless::HeadlessGl>, std::string> make_context(
    const ContextKind& kind, std::uint32_t width, std::uint32_t height) {
    return headless::HeadlessGl::create(kind.api, width, height);
}

common::Result<std::unique_ptr<MeshPainter>, std::string> make_painter(const ContextKind& kind,
                                                                       headless::HeadlessGl& gl,
                                                                       MeshPainterOptions options) {
    // Ends when create() returns; from then on the wrappers forward to the driver.
    ScopedPretend pretend(kind.pretend);
    return MeshPainter::create(&pretending_loader, &gl, options);
}

}  // namespace renderer::testing
