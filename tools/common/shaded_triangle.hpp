#pragma once
// One white triangle drawn through a minimal shader program: what the yardsticks add with
// --triangle, the least a program that shades pixels pays. On a software rasteriser compiling and
// running the first shader is most of the start-up time and memory beyond clearing.
#if defined(_WIN32)
#include <windows.h>
#define SHADED_TRIANGLE_API APIENTRY
#else
#define SHADED_TRIANGLE_API
#endif

#include <type_traits>

class ShadedTriangle {
  public:
    // Loads the GL 2.0 calls through `load` (the context current), builds the program and points
    // its one attribute at the corners; false when a call is missing.
    template <class Load>
    bool set_up(Load load) {
        const auto get = [&load](auto& fn, const char* name) {
            fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(load(name));
            return fn != nullptr;
        };
        if (!get(create_shader_, "glCreateShader") || !get(shader_source_, "glShaderSource") ||
            !get(compile_shader_, "glCompileShader") || !get(create_program_, "glCreateProgram") ||
            !get(attach_shader_, "glAttachShader") ||
            !get(bind_attrib_location_, "glBindAttribLocation") ||
            !get(link_program_, "glLinkProgram") || !get(use_program_, "glUseProgram") ||
            !get(vertex_attrib_pointer_, "glVertexAttribPointer") ||
            !get(enable_vertex_attrib_array_, "glEnableVertexAttribArray") ||
            !get(draw_arrays_, "glDrawArrays"))
            return false;
        const char* sources[] = {
            "attribute vec2 p; void main() { gl_Position = vec4(p, 0.0, 1.0); }",
            "void main() { gl_FragColor = vec4(1.0); }"};
        const unsigned stages[] = {0x8B31, 0x8B30};  // GL_VERTEX_SHADER, GL_FRAGMENT_SHADER
        const unsigned program = create_program_();
        for (int i = 0; i < 2; ++i) {
            const unsigned shader = create_shader_(stages[i]);
            shader_source_(shader, 1, &sources[i], nullptr);
            compile_shader_(shader);
            attach_shader_(program, shader);
        }
        bind_attrib_location_(program, 0, "p");
        link_program_(program);
        use_program_(program);
        static const float corners[] = {-0.1f, -0.1f, 0.1f, -0.1f, 0.0f, 0.1f};
        vertex_attrib_pointer_(0, 2, 0x1406, 0, 0, corners);  // GL_FLOAT
        enable_vertex_attrib_array_(0);
        return true;
    }

    void draw() const { draw_arrays_(0x0004, 0, 3); }  // GL_TRIANGLES

  private:
    unsigned(SHADED_TRIANGLE_API* create_shader_)(unsigned) = nullptr;
    void(SHADED_TRIANGLE_API* shader_source_)(unsigned, int, const char* const*,
                                              const int*) = nullptr;
    void(SHADED_TRIANGLE_API* compile_shader_)(unsigned) = nullptr;
    unsigned(SHADED_TRIANGLE_API* create_program_)() = nullptr;
    void(SHADED_TRIANGLE_API* attach_shader_)(unsigned, unsigned) = nullptr;
    void(SHADED_TRIANGLE_API* bind_attrib_location_)(unsigned, unsigned, const char*) = nullptr;
    void(SHADED_TRIANGLE_API* link_program_)(unsigned) = nullptr;
    void(SHADED_TRIANGLE_API* use_program_)(unsigned) = nullptr;
    void(SHADED_TRIANGLE_API* vertex_attrib_pointer_)(unsigned, int, unsigned, unsigned char, int,
                                                      const void*) = nullptr;
    void(SHADED_TRIANGLE_API* enable_vertex_attrib_array_)(unsigned) = nullptr;
    void(SHADED_TRIANGLE_API* draw_arrays_)(unsigned, int, int) = nullptr;
};
