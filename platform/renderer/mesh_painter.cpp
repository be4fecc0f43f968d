/*
 * Draws the toolkit's meshes through a table of loaded GL functions. Creation checks the context's
 * version, loads the functions, detects capabilities, then builds the shader program and buffers.
 * Each paint sets the GL state it relies on, uploads vertices and indices, and walks the commands
 * in order, as scissored clears or indexed draws. On contexts without 32-bit indices, the upload
 * also cuts the indices into 16-bit runs, and the draw step reads the run table left by that same
 * upload. The context must be current throughout, and destroy(), not the destructor, releases the
 * GL objects.
 */
#include "renderer/mesh_painter.hpp"

#include <cstddef>
#include <cstdint>
#include <vector>

#include "renderer/gl_capabilities.hpp"
#include "renderer/gl_functions.hpp"
#include "renderer/gl_version.hpp"
#include "renderer/index_chunks.hpp"
#include "renderer/pixel_box.hpp"
#include "renderer/shader_program.hpp"
#include "renderer/shader_source.hpp"

namespace renderer {

using namespace renderer::gl;

namespace {

static_assert(sizeof(toolkit::Vertex) == 12, "vertices are uploaded as they are");
constexpr GLsizei vertex_stride = sizeof(toolkit::Vertex);
constexpr std::size_t color_offset = offsetof(toolkit::Vertex, color);

// With a buffer bound, GL takes its pointer argument as a byte offset into that buffer, hence the
// cast.
const void* byte_offset(std::size_t offset) {
    return reinterpret_cast<const void*>(static_cast<std::uintptr_t>(offset));
}

// A command whose index range lies outside the mesh is skipped rather than read past the upload.
bool range_ok(const toolkit::Meshes& meshes, const toolkit::DrawCommand& cmd) {
    // The start is checked first and the count is compared with what remains, so neither the
    // subtraction nor a 32-bit sum can wrap. With 12 indices and a start of 10, a count of 3 fails
    // because only 2 remain.
    return cmd.index_count > 0 && cmd.first_index <= meshes.indices.size() &&
           cmd.index_count <= meshes.indices.size() - cmd.first_index;
}

std::string text_of(const GLubyte* s) {
    return s == nullptr ? std::string{} : std::string(reinterpret_cast<const char*>(s));
}

// A GL buffer that only grows. Every upload orphans the old storage (glBufferData with no data)
// so the driver never waits for the previous frame's draws before we overwrite it.
struct StreamBuffer {
    GLenum target = 0;
    GLuint id = 0;
    std::size_t capacity = 0;

    // Acts on whatever buffer is bound to target, so the caller binds id first.
    void upload(const Functions& gl, const void* data, std::size_t bytes) {
        if (bytes > capacity) {
            // At least doubling keeps slow growth from changing the size every frame: from a
            // capacity of 1000, 1200 bytes give 2000, while 5000 bytes give 5000.
            capacity = bytes > capacity * 2 ? bytes : capacity * 2;
        }
        gl.glBufferData(target, static_cast<GLsizeiptr>(capacity), nullptr, GL_STREAM_DRAW);
        gl.glBufferSubData(target, 0, static_cast<GLsizeiptr>(bytes), data);
    }
};

}  // namespace

struct MeshPainter::Impl {
    Functions gl;
    Capabilities caps;
    std::string version;
    GLuint program = 0;
    GLuint vao = 0;
    GLint u_screen_size_px = -1;
    GLint u_pixels_per_point = -1;
    StreamBuffer vertices{GL_ARRAY_BUFFER};
    StreamBuffer indices{GL_ELEMENT_ARRAY_BUFFER};
    // Reused every frame for 16-bit index contexts; they keep their capacity.
    std::vector<std::uint16_t> short_indices;
    std::vector<IndexChunk> chunks;
    // Holds one entry more than there are commands. Commands with 2, 0 and 1 chunks give 0, 2, 2,
    // 3, so command i owns the chunks from entry i up to, but not including, entry i + 1.
    std::vector<std::uint32_t> chunk_ranges;  // per command: first chunk, one past the last

    void common_state(std::uint32_t width_px, std::uint32_t height_px) const {
        gl.glViewport(0, 0, static_cast<GLsizei>(width_px), static_cast<GLsizei>(height_px));
        gl.glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        // Our own dithering is in the shader; the fixed-function kind would add a second,
        // driver-dependent pattern.
        gl.glDisable(GL_DITHER);
        if (caps.srgb_control) gl.glDisable(GL_FRAMEBUFFER_SRGB);
    }

    // Needs the vertex buffer bound to GL_ARRAY_BUFFER, since glVertexAttribPointer records that
    // binding along with the offset. Moving the offset stands in for a base-vertex draw: with
    // first_vertex 70000, positions start at byte 840000 and index 5 fetches vertex 70005.
    void point_attributes_at(std::size_t first_vertex) const {
        const std::size_t base = first_vertex * sizeof(toolkit::Vertex);
        gl.glVertexAttribPointer(position_slot, 2, GL_FLOAT, GL_FALSE, vertex_stride,
                                 byte_offset(base));
        gl.glVertexAttribPointer(color_slot, 4, GL_UNSIGNED_BYTE, GL_TRUE, vertex_stride,
                                 byte_offset(base + color_offset));
    }

    void upload_indices(const toolkit::Meshes& meshes);
    void draw_triangles(const toolkit::Meshes& meshes, std::size_t command_nr) const;
};

MeshPainter::MeshPainter(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
// Defaulted here, where Impl is complete, as unique_ptr needs that to delete it. No GL object is
// deleted at this point, so destroy() has to run earlier.
MeshPainter::~MeshPainter() = default;

common::Result<std::unique_ptr<MeshPainter>, std::string> MeshPainter::create(
    GlLoader loader, void* user, MeshPainterOptions options) {
    auto impl = std::make_unique<Impl>();
    Functions& gl = impl->gl;
    if (loader == nullptr || !load_get_string(gl, loader, user)) {
        return common::Unexpected{std::string("the OpenGL function glGetString is missing")};
    }

    impl->version = text_of(gl.glGetString(GL_VERSION));
    if (impl->version.empty()) {
        return common::Unexpected{
            std::string("no current OpenGL context: glGetString(GL_VERSION) gave nothing")};
    }
    const auto version = parse_gl_version(impl->version);
    if (!version || !is_supported(*version)) {
        return common::Unexpected{"OpenGL 2.0 or OpenGL ES 2.0 is needed, the context reports \"" +
                                  impl->version + "\""};
    }

    if (auto missing = load_all(gl, loader, user); !missing.empty()) {
        return common::Unexpected{"the OpenGL function " + missing + " is missing"};
    }
    impl->caps = detect_capabilities(gl, *version);

    const int glsl = parse_glsl_version(text_of(gl.glGetString(GL_SHADING_LANGUAGE_VERSION)));
    const ShaderDialect dialect = choose_dialect(version->es, glsl);
    const bool bind_output =
        (dialect == ShaderDialect::glsl140 || dialect == ShaderDialect::glsl330_core) &&
        gl.glBindFragDataLocation != nullptr;
    auto program = build_program(gl, shader_sources(dialect, options.dithering), bind_output);
    if (!program) return common::Unexpected{std::move(program.error())};
    impl->program = *program;
    impl->u_screen_size_px = gl.glGetUniformLocation(impl->program, "u_screen_size_px");
    impl->u_pixels_per_point = gl.glGetUniformLocation(impl->program, "u_pixels_per_point");

    GLuint buffers[2] = {0, 0};
    // Buffers are generated only after the last step that can return an error, so the early
    // returns above have none to release.
    gl.glGenBuffers(2, buffers);
    impl->vertices.id = buffers[0];
    impl->indices.id = buffers[1];
    if (impl->caps.vertex_arrays) gl.glGenVertexArrays(1, &impl->vao);

    return std::unique_ptr<MeshPainter>(new MeshPainter(std::move(impl)));
}

// glClear ignores the viewport but obeys the scissor box, which is what confines it to the region.
// The scissor test is still enabled on return.
void MeshPainter::clear(const toolkit::Rgba& color, std::uint32_t width_px, std::uint32_t height_px,
                        const toolkit::PixelRect& only) {
    const Functions& gl = impl_->gl;
    const PixelBox region = box_from_pixels(only, width_px, height_px);
    if (region.empty()) return;
    impl_->common_state(width_px, height_px);
    gl.glEnable(GL_SCISSOR_TEST);
    gl.glScissor(region.x, region.y, region.width, region.height);
    gl.glClearColor(color.r, color.g, color.b, color.a);
    gl.glClear(GL_COLOR_BUFFER_BIT);
}

// The program, blending and scissor state remain set on return; only the vertex array is unbound.
void MeshPainter::paint(const toolkit::Meshes& meshes, std::uint32_t width_px,
                        std::uint32_t height_px, const toolkit::PixelRect& only) {
    if (width_px == 0 || height_px == 0 || meshes.commands.empty()) return;
    const PixelBox region = box_from_pixels(only, width_px, height_px);
    if (region.empty()) return;
    Impl& s = *impl_;
    const Functions& gl = s.gl;

    s.common_state(width_px, height_px);
    gl.glEnable(GL_SCISSOR_TEST);
    gl.glEnable(GL_BLEND);
    gl.glBlendEquation(GL_FUNC_ADD);
    // Premultiplied colour: source + destination x (1 - source alpha); the destination's alpha
    // grows towards opaque as layers are added.
    gl.glBlendFuncSeparate(GL_ONE, GL_ONE_MINUS_SRC_ALPHA, GL_ONE_MINUS_DST_ALPHA, GL_ONE);
    gl.glDisable(GL_CULL_FACE);
    gl.glDisable(GL_DEPTH_TEST);
    gl.glDisable(GL_STENCIL_TEST);

    gl.glUseProgram(s.program);
    gl.glUniform2f(s.u_screen_size_px, static_cast<GLfloat>(width_px),
                   static_cast<GLfloat>(height_px));
    gl.glUniform1f(s.u_pixels_per_point, meshes.pixels_per_point);
    // Bound before the index buffer, because a vertex array object records the
    // GL_ELEMENT_ARRAY_BUFFER binding as well as the attribute setup. In the other order the index
    // buffer would be attached to whichever vertex array was bound before.
    if (s.vao != 0) gl.glBindVertexArray(s.vao);
    gl.glBindBuffer(GL_ARRAY_BUFFER, s.vertices.id);
    gl.glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, s.indices.id);
    if (!meshes.vertices.empty()) {
        s.vertices.upload(gl, meshes.vertices.data(),
                          meshes.vertices.size() * sizeof(toolkit::Vertex));
    }
    s.upload_indices(meshes);
    gl.glEnableVertexAttribArray(position_slot);
    gl.glEnableVertexAttribArray(color_slot);
    s.point_attributes_at(0);

    for (std::size_t i = 0; i < meshes.commands.size(); ++i) {
        const toolkit::DrawCommand& cmd = meshes.commands[i];
        if (cmd.kind == toolkit::DrawCommand::Kind::solid_rect) {
            // A scissored clear gives the same pixels as shading the rectangle (it is opaque and
            // on whole pixels) at a fraction of the cost on software GL.
            const PixelBox box = intersect(box_from_solid(cmd.solid, width_px, height_px), region);
            if (box.empty()) continue;
            // Blending does not apply to glClear, so the colour replaces what is there. Triangle
            // commands set their own scissor box before drawing, so this one does not carry over
            // to them.
            gl.glScissor(box.x, box.y, box.width, box.height);
            const toolkit::Color32 c = cmd.solid.color;
            gl.glClearColor(c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f);
            gl.glClear(GL_COLOR_BUFFER_BIT);
            continue;
        }
        const PixelBox box = intersect(
            scissor_from_clip(cmd.clip, meshes.pixels_per_point, width_px, height_px), region);
        if (box.empty()) continue;
        gl.glScissor(box.x, box.y, box.width, box.height);
        s.draw_triangles(meshes, i);
    }
    // Unbinding keeps later index buffer or attribute changes by other code out of this vertex
    // array.
    if (s.vao != 0) gl.glBindVertexArray(0);
}

// Fills the index buffer in the form draw_triangles will read: 32-bit indices as they are, or
// rebased 16-bit ones with their chunk table. The index buffer must already be bound.
void MeshPainter::Impl::upload_indices(const toolkit::Meshes& meshes) {
    if (caps.uint_indices) {
        if (!meshes.indices.empty()) {
            indices.upload(gl, meshes.indices.data(),
                           meshes.indices.size() * sizeof(std::uint32_t));
        }
        return;
    }
    short_indices.clear();
    chunks.clear();
    chunk_ranges.clear();
    for (const toolkit::DrawCommand& cmd : meshes.commands) {
        // Pushed for rectangles and skipped commands too, which gives them an empty range, so a
        // command's number can index the table directly.
        chunk_ranges.push_back(static_cast<std::uint32_t>(chunks.size()));
        if (cmd.kind == toolkit::DrawCommand::Kind::triangles && range_ok(meshes, cmd)) {
            narrow_indices(meshes.indices, cmd.first_index, cmd.index_count, short_indices, chunks);
        }
    }
    chunk_ranges.push_back(static_cast<std::uint32_t>(chunks.size()));
    if (!short_indices.empty()) {
        indices.upload(gl, short_indices.data(), short_indices.size() * sizeof(std::uint16_t));
    }
}

// Relies on the buffers, program and scissor box that paint has set. On the 16-bit path it must
// get the same meshes that upload_indices last saw, because chunks are looked up by command
// number.
void MeshPainter::Impl::draw_triangles(const toolkit::Meshes& meshes,
                                       std::size_t command_nr) const {
    const toolkit::DrawCommand& cmd = meshes.commands[command_nr];
    if (caps.uint_indices) {
        if (!range_ok(meshes, cmd)) return;
        gl.glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(cmd.index_count), GL_UNSIGNED_INT,
                          byte_offset(cmd.first_index * sizeof(std::uint32_t)));
        return;
    }
    for (std::uint32_t c = chunk_ranges[command_nr]; c < chunk_ranges[command_nr + 1]; ++c) {
        const IndexChunk& chunk = chunks[c];
        point_attributes_at(chunk.base_vertex);
        gl.glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(chunk.count), GL_UNSIGNED_SHORT,
                          byte_offset(chunk.first * sizeof(std::uint16_t)));
    }
    point_attributes_at(0);
}

// The context must be current, since the object names belong to it. Zeroing the handles makes a
// second call delete nothing, and fresh StreamBuffers bring the recorded capacity back to 0 to
// match storage that is gone.
void MeshPainter::destroy() {
    Impl& s = *impl_;
    const Functions& gl = s.gl;
    if (s.program != 0) gl.glDeleteProgram(s.program);
    const GLuint buffers[2] = {s.vertices.id, s.indices.id};
    if (buffers[0] != 0 || buffers[1] != 0) gl.glDeleteBuffers(2, buffers);
    if (s.vao != 0) gl.glDeleteVertexArrays(1, &s.vao);
    s.program = 0;
    s.vao = 0;
    s.vertices = StreamBuffer{GL_ARRAY_BUFFER};
    s.indices = StreamBuffer{GL_ELEMENT_ARRAY_BUFFER};
}

const std::string& MeshPainter::gl_version() const {
    return impl_->version;
}

}  // namespace renderer
