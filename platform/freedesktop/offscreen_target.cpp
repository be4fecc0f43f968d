/*
 * Keeps a drawn picture in a framebuffer object and copies changed pixels from it into memory.
 * `create` loads the GL functions and checks the version; `bind` makes or resizes the storage
 * before drawing, `drawn` marks the picture as worth keeping, and `copy` reads it back. `copy`
 * works within the size that the last successful `bind` recorded, so it yields nothing before one.
 * The GL objects live in the context, which ties the destructor to it as well.
 */
#include "freedesktop/offscreen_target.hpp"

#include <algorithm>
#include <cstring>
#include <string_view>
#include <type_traits>
#include <utility>

#include "renderer/gl_types.hpp"

namespace freedesktop {

namespace {

using namespace renderer::gl;

// OpenGL and OpenGL ES use the same numbers for these names, so one set serves both kinds of
// context.
constexpr GLenum framebuffer_target = 0x8D40;    // GL_FRAMEBUFFER
constexpr GLenum renderbuffer_target = 0x8D41;   // GL_RENDERBUFFER
constexpr GLenum rgba8 = 0x8058;                 // GL_RGBA8 (GL_RGBA8_OES on ES)
constexpr GLenum color_attachment0 = 0x8CE0;     // GL_COLOR_ATTACHMENT0
constexpr GLenum framebuffer_complete = 0x8CD5;  // GL_FRAMEBUFFER_COMPLETE
constexpr GLenum version_name = 0x1F02;          // GL_VERSION
constexpr GLenum rgba = 0x1908;                  // GL_RGBA
constexpr GLenum unsigned_byte = 0x1401;         // GL_UNSIGNED_BYTE
constexpr GLenum pack_alignment = 0x0D05;        // GL_PACK_ALIGNMENT
// The most a copy reads back at once (a band of whole rows; one row at least).
constexpr std::size_t max_band_bytes = 256 * 1024;

// Framebuffer objects are core from OpenGL 3.0 and ES 2.0 on.
bool has_framebuffer_objects(const char* version) {
    // Desktop version strings begin with the number, ES ones with a prefix. "4.6.0" passes on its
    // '4', "2.1" fails on its '2', and "OpenGL ES 3.2" passes on the prefix.
    if (!version) return false;
    const std::string_view v(version);
    if (v.starts_with("OpenGL ES")) return true;
    return !v.empty() && v[0] >= '3' && v[0] <= '9';
}

}  // namespace

// The entry points belong to the context they were loaded from, so each target has a table of its
// own.
struct OffscreenTarget::Functions {
    const unsigned char* (*get_string)(GLenum) = nullptr;
    void (*gen_framebuffers)(GLsizei, GLuint*) = nullptr;
    void (*delete_framebuffers)(GLsizei, const GLuint*) = nullptr;
    void (*bind_framebuffer)(GLenum, GLuint) = nullptr;
    void (*gen_renderbuffers)(GLsizei, GLuint*) = nullptr;
    void (*delete_renderbuffers)(GLsizei, const GLuint*) = nullptr;
    void (*bind_renderbuffer)(GLenum, GLuint) = nullptr;
    void (*renderbuffer_storage)(GLenum, GLenum, GLsizei, GLsizei) = nullptr;
    void (*framebuffer_renderbuffer)(GLenum, GLenum, GLenum, GLuint) = nullptr;
    GLenum (*check_framebuffer_status)(GLenum) = nullptr;
    void (*pixel_store)(GLenum, GLint) = nullptr;
    void (*read_pixels)(GLint, GLint, GLsizei, GLsizei, GLenum, GLenum, void*) = nullptr;

    // `get` takes its cast from the type of the member it fills, so a member's signature must
    // match the GL function named beside it. The chain stops at the first missing function and
    // leaves the rest null; `create` then discards the table.
    bool load(const runner::GlContext& gl) {
        const auto get = [&gl](auto& fn, const char* name) {
            fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(gl.proc_address(name));
            return fn != nullptr;
        };
        return get(get_string, "glGetString") && get(gen_framebuffers, "glGenFramebuffers") &&
               get(delete_framebuffers, "glDeleteFramebuffers") &&
               get(bind_framebuffer, "glBindFramebuffer") &&
               get(gen_renderbuffers, "glGenRenderbuffers") &&
               get(delete_renderbuffers, "glDeleteRenderbuffers") &&
               get(bind_renderbuffer, "glBindRenderbuffer") &&
               get(renderbuffer_storage, "glRenderbufferStorage") &&
               get(framebuffer_renderbuffer, "glFramebufferRenderbuffer") &&
               get(check_framebuffer_status, "glCheckFramebufferStatus") &&
               get(pixel_store, "glPixelStorei") && get(read_pixels, "glReadPixels");
    }
};

OffscreenTarget::OffscreenTarget(std::unique_ptr<Functions> f) : f_(std::move(f)) {}

std::unique_ptr<OffscreenTarget> OffscreenTarget::create(const runner::GlContext& gl) {
    auto f = std::make_unique<Functions>();
    if (!f->load(gl)) return nullptr;
    // Loaders hand out entry points for functions the context lacks: its version decides.
    if (!has_framebuffer_objects(reinterpret_cast<const char*>(f->get_string(version_name))))
        return nullptr;
    // `std::make_unique` cannot reach the private constructor, hence the plain `new`.
    return std::unique_ptr<OffscreenTarget>(new OffscreenTarget(std::move(f)));
}

OffscreenTarget::~OffscreenTarget() {
    // A name of 0 means `bind` never ran, so there is nothing to delete. Otherwise the default
    // framebuffer is bound first, and the framebuffer goes before the renderbuffer attached to it.
    if (framebuffer_) {
        f_->bind_framebuffer(framebuffer_target, 0);
        f_->delete_framebuffers(1, &framebuffer_);
    }
    if (color_) f_->delete_renderbuffers(1, &color_);
}

bool OffscreenTarget::bind(runner::PixelSize size) {
    // The names are generated on the first call and reused for every later size; only the storage
    // behind them is replaced.
    if (!framebuffer_) {
        f_->gen_framebuffers(1, &framebuffer_);
        f_->gen_renderbuffers(1, &color_);
    }
    f_->bind_framebuffer(framebuffer_target, framebuffer_);
    // Same size: the storage and `drawn_` stay as they are, which is what lets the next frame draw
    // over the last.
    if (size == size_) return true;
    drawn_ = false;
    // Cleared before the storage is replaced, so that a failure below leaves no old size to match.
    // A later call with that size then builds the storage again, and `copy` finds an empty area
    // meanwhile.
    size_ = {};
    f_->bind_renderbuffer(renderbuffer_target, color_);
    f_->renderbuffer_storage(renderbuffer_target, rgba8, static_cast<GLsizei>(size.width),
                             static_cast<GLsizei>(size.height));
    f_->framebuffer_renderbuffer(framebuffer_target, color_attachment0, renderbuffer_target,
                                 color_);
    if (f_->check_framebuffer_status(framebuffer_target) != framebuffer_complete) {
        // Drawing after a failure then goes to the window's framebuffer, not to an incomplete one.
        f_->bind_framebuffer(framebuffer_target, 0);
        return false;
    }
    size_ = size;
    return true;
}

void OffscreenTarget::unbind() {
    f_->bind_framebuffer(framebuffer_target, 0);
}

toolkit::PixelRect OffscreenTarget::copy(const toolkit::PixelRect& rect, const PixelMemory& to) {
    // Cutting to the smaller of both sizes keeps the read inside the picture and the write inside
    // `to`. With a picture of 800x600 and memory of 640x480, at most 640x480 is copied.
    const toolkit::PixelRect r =
        rect.intersect({0, 0, static_cast<std::int32_t>(std::min(size_.width, to.size.width)),
                        static_cast<std::int32_t>(std::min(size_.height, to.size.height))});
    if (r.empty()) return {};
    const auto w = static_cast<std::size_t>(r.x1 - r.x0);
    const std::size_t row_bytes = w * 4;
    // Read back a band of rows at a time, so that a whole frame needs no copy of its own.
    const auto band =
        static_cast<std::int32_t>(std::max<std::size_t>(1, max_band_bytes / row_bytes));
    // For a full frame of 1920x1080, a row is 7680 bytes and 262144 / 7680 gives bands of 34 rows:
    // 32 reads through a buffer of 261120 bytes. A shorter rectangle needs only its own height.
    rows_.resize(std::min<std::size_t>(static_cast<std::size_t>(r.y1 - r.y0),
                                       static_cast<std::size_t>(band)) *
                 row_bytes);
    f_->bind_framebuffer(framebuffer_target, framebuffer_);
    // RGBA rows are always a multiple of 4 bytes, so this alignment adds no padding and rows lie
    // exactly `row_bytes` apart in `rows_`.
    f_->pixel_store(pack_alignment, 4);
    toolkit::PixelRect changed;
    for (std::int32_t top = r.y0; top < r.y1; top += band) {
        // The last band may be shorter. With a height of 600, rows 0 to 34 from the top are read
        // from GL row 600 - 34 = 566 upwards.
        const std::int32_t bottom = std::min(r.y1, top + band);
        const auto h = static_cast<std::size_t>(bottom - top);
        // GL's rows run bottom-up; RGBA bytes are what every context can read back.
        f_->read_pixels(r.x0, static_cast<GLint>(size_.height) - bottom, static_cast<GLsizei>(w),
                        static_cast<GLsizei>(h), rgba, unsigned_byte, rows_.data());
        // Within the band the topmost row was read last, so row 0 of 34 is found at index 33 of
        // the buffer.
        for (std::size_t row = 0; row < h; ++row) {
            // Each row is put in the server's byte order where it was read, then compared whole:
            // most rows of a frame differ nowhere, and those that do, in one stretch.
            std::uint8_t* src = rows_.data() + (h - 1 - row) * row_bytes;
            // Bytes 10 20 30 40 become 30 20 10 FF. The fourth byte has to be fixed before the
            // comparison, or a differing alpha would make unchanged pixels count as changed.
            for (std::size_t x = 0; x < row_bytes; x += 4) {
                std::swap(src[x], src[x + 2]);
                src[x + 3] = 0xFF;
            }
            const auto y = static_cast<std::int32_t>(top + static_cast<std::int32_t>(row));
            std::uint8_t* dst = to.data + static_cast<std::size_t>(y) * to.stride +
                                static_cast<std::size_t>(r.x0) * 4;
            if (std::memcmp(dst, src, row_bytes) == 0) continue;
            // The rows are known to differ, so both searches stop inside the row with `first <=
            // last` and need no bounds check. If pixels 2 and 5 of 8 differ, they end at 2 and 5,
            // and 4 pixels (16 bytes) are copied.
            std::size_t first = 0, last = w - 1;
            while (std::memcmp(dst + first * 4, src + first * 4, 4) == 0)
                ++first;
            while (std::memcmp(dst + last * 4, src + last * 4, 4) == 0)
                --last;
            std::memcpy(dst + first * 4, src + first * 4, (last - first + 1) * 4);
            // The right and bottom edges are exclusive, hence the `+ 1`. The result is one box
            // around all changes, so it can also cover pixels that stayed the same.
            changed = changed.union_with({r.x0 + static_cast<std::int32_t>(first), y,
                                          r.x0 + static_cast<std::int32_t>(last) + 1, y + 1});
        }
    }
    return changed;
}

}  // namespace freedesktop
