/*
 * Compiles the vertex and fragment stages, links them and hands the program to the caller, who
 * then owns it. Each failure path deletes the objects made so far, and reads the log first,
 * because the log goes away with its object.
 */
#include "renderer/shader_program.hpp"

namespace renderer {
namespace {

using namespace renderer::gl;

// Shaders and programs have separate query functions of the same shape, so the caller passes the
// matching pair.
template <class GetLength, class GetLog>
std::string info_log(GLuint object, GetLength get_length, GetLog get_log) {
    GLint length = 0;
    get_length(object, GL_INFO_LOG_LENGTH, &length);
    // GL counts the terminating null in this length, so 1 also means an empty log.
    if (length <= 1) return "(the driver gave no log)";
    std::string log(static_cast<std::size_t>(length), '\0');
    GLsizei written = 0;
    get_log(object, length, &written, log.data());
    // `written` leaves out the terminator. If it is out of range, length - 1 is kept and the loop
    // below trims any nulls left at the end.
    log.resize(static_cast<std::size_t>(written > 0 && written < length ? written : length - 1));
    while (!log.empty() && (log.back() == '\n' || log.back() == '\r' || log.back() == '\0')) {
        log.pop_back();
    }
    return log;
}

common::Result<GLuint, std::string> compile(const Functions& gl, GLenum stage,
                                            const std::string& source) {
    const char* what = stage == GL_VERTEX_SHADER ? "vertex" : "fragment";
    const GLuint shader = gl.glCreateShader(stage);
    if (shader == 0) {
        return common::Unexpected{std::string("glCreateShader failed for the ") + what + " shader"};
    }
    const GLchar* text = source.c_str();
    gl.glShaderSource(shader, 1, &text, nullptr);
    gl.glCompileShader(shader);
    // Starts as false so that a query that fails and writes nothing counts as a failed compile.
    GLint ok = GL_FALSE;
    gl.glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == GL_FALSE) {
        std::string message = std::string("the ") + what + " shader failed to compile: " +
                              info_log(shader, gl.glGetShaderiv, gl.glGetShaderInfoLog);
        gl.glDeleteShader(shader);
        return common::Unexpected{std::move(message)};
    }
    return shader;
}

}  // namespace

common::Result<GLuint, std::string> build_program(const Functions& gl, const ShaderSources& sources,
                                                  bool bind_fragment_output) {
    auto vertex = compile(gl, GL_VERTEX_SHADER, sources.vertex);
    if (!vertex) return common::Unexpected{std::move(vertex.error())};
    auto fragment = compile(gl, GL_FRAGMENT_SHADER, sources.fragment);
    if (!fragment) {
        // compile() has already deleted the fragment shader, so only the vertex shader is left to
        // free.
        gl.glDeleteShader(*vertex);
        return common::Unexpected{std::move(fragment.error())};
    }

    const GLuint program = gl.glCreateProgram();
    gl.glAttachShader(program, *vertex);
    gl.glAttachShader(program, *fragment);
    // Attribute and output bindings take effect only at the next link, so they must come before
    // glLinkProgram.
    gl.glBindAttribLocation(program, position_slot, "a_pos");
    gl.glBindAttribLocation(program, color_slot, "a_color");
    if (bind_fragment_output) {
        gl.glBindFragDataLocation(program, 0, "frag_color");
    }
    gl.glLinkProgram(program);
    // The program keeps what it needs; the shaders go now so that destroy() has one object less.
    gl.glDetachShader(program, *vertex);
    gl.glDetachShader(program, *fragment);
    // Detached first, because GL keeps a deleted shader alive for as long as it is attached to a
    // program.
    gl.glDeleteShader(*vertex);
    gl.glDeleteShader(*fragment);

    GLint ok = GL_FALSE;
    gl.glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok == GL_FALSE) {
        std::string message = "the shader program failed to link: " +
                              info_log(program, gl.glGetProgramiv, gl.glGetProgramInfoLog);
        gl.glDeleteProgram(program);
        return common::Unexpected{std::move(message)};
    }
    return program;
}

}  // namespace renderer
