#pragma once
// The GL entry points the painter calls, looked up by name through the caller's loader.
//
// Only 64-bit targets are built, where GL functions use the platform's one calling convention, so
// plain function-pointer types fit them everywhere.
#include <string>
#include <type_traits>

#include "renderer/gl_types.hpp"
#include "renderer/mesh_painter.hpp"

namespace renderer::gl {

// Everything OpenGL 2.0 and OpenGL ES 2.0 both have; creation fails when one is missing.
#define VELOMIRE_GL_REQUIRED(X)                                                                \
    X(const GLubyte* (*)(GLenum), glGetString)                                                 \
    X(void (*)(GLenum, GLint*), glGetIntegerv)                                                 \
    X(void (*)(GLenum), glEnable)                                                              \
    X(void (*)(GLenum), glDisable)                                                             \
    X(void (*)(GLint, GLint, GLsizei, GLsizei), glViewport)                                    \
    X(void (*)(GLint, GLint, GLsizei, GLsizei), glScissor)                                     \
    X(void (*)(GLfloat, GLfloat, GLfloat, GLfloat), glClearColor)                              \
    X(void (*)(GLbitfield), glClear)                                                           \
    X(void (*)(GLboolean, GLboolean, GLboolean, GLboolean), glColorMask)                       \
    X(void (*)(GLenum, GLenum, GLenum, GLenum), glBlendFuncSeparate)                           \
    X(void (*)(GLenum), glBlendEquation)                                                       \
    X(GLuint (*)(GLenum), glCreateShader)                                                      \
    X(void (*)(GLuint, GLsizei, const GLchar* const*, const GLint*), glShaderSource)           \
    X(void (*)(GLuint), glCompileShader)                                                       \
    X(void (*)(GLuint, GLenum, GLint*), glGetShaderiv)                                         \
    X(void (*)(GLuint, GLsizei, GLsizei*, GLchar*), glGetShaderInfoLog)                        \
    X(void (*)(GLuint), glDeleteShader)                                                        \
    X(GLuint (*)(), glCreateProgram)                                                           \
    X(void (*)(GLuint, GLuint), glAttachShader)                                                \
    X(void (*)(GLuint, GLuint), glDetachShader)                                                \
    X(void (*)(GLuint, GLuint, const GLchar*), glBindAttribLocation)                           \
    X(void (*)(GLuint), glLinkProgram)                                                         \
    X(void (*)(GLuint, GLenum, GLint*), glGetProgramiv)                                        \
    X(void (*)(GLuint, GLsizei, GLsizei*, GLchar*), glGetProgramInfoLog)                       \
    X(void (*)(GLuint), glDeleteProgram)                                                       \
    X(void (*)(GLuint), glUseProgram)                                                          \
    X(GLint (*)(GLuint, const GLchar*), glGetUniformLocation)                                  \
    X(void (*)(GLint, GLfloat, GLfloat), glUniform2f)                                          \
    X(void (*)(GLint, GLfloat), glUniform1f)                                                   \
    X(void (*)(GLsizei, GLuint*), glGenBuffers)                                                \
    X(void (*)(GLsizei, const GLuint*), glDeleteBuffers)                                       \
    X(void (*)(GLenum, GLuint), glBindBuffer)                                                  \
    X(void (*)(GLenum, GLsizeiptr, const void*, GLenum), glBufferData)                         \
    X(void (*)(GLenum, GLintptr, GLsizeiptr, const void*), glBufferSubData)                    \
    X(void (*)(GLuint), glEnableVertexAttribArray)                                             \
    X(void (*)(GLuint, GLint, GLenum, GLboolean, GLsizei, const void*), glVertexAttribPointer) \
    X(void (*)(GLenum, GLsizei, GLenum, const void*), glDrawElements)

// Newer entry points, used only where the context's version or extensions say they work.
#define VELOMIRE_GL_OPTIONAL(X)                               \
    X(const GLubyte* (*)(GLenum, GLuint), glGetStringi)       \
    X(void (*)(GLsizei, GLuint*), glGenVertexArrays)          \
    X(void (*)(GLsizei, const GLuint*), glDeleteVertexArrays) \
    X(void (*)(GLuint), glBindVertexArray)                    \
    X(void (*)(GLuint, GLuint, const GLchar*), glBindFragDataLocation)

struct Functions {
#define VELOMIRE_GL_MEMBER(type, name) std::type_identity_t<type> name = nullptr;
    VELOMIRE_GL_REQUIRED(VELOMIRE_GL_MEMBER)
    VELOMIRE_GL_OPTIONAL(VELOMIRE_GL_MEMBER)
#undef VELOMIRE_GL_MEMBER
};

// Looks up only glGetString: enough to read the version before asking for anything else, so a
// context too old for the rest is refused with its version rather than a missing function.
bool load_get_string(Functions& gl, GlLoader loader, void* user);

// Looks up the rest. Returns the name of the first required function the loader lacks, or "".
std::string load_all(Functions& gl, GlLoader loader, void* user);

}  // namespace renderer::gl
