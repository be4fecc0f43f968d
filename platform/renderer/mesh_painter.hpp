#pragma once
// The OpenGL painter: clears the surface and paints the toolkit's meshes, nothing else.
// Makes no OS call: every GL function comes through the loader it is given at creation.
// All calls need the context current on the calling thread.
#include <cstdint>
#include <memory>
#include <string>

#include "common/result.hpp"
#include "toolkit/color.hpp"
#include "toolkit/damage.hpp"
#include "toolkit/mesh.hpp"

namespace renderer {

// Returns the address of the named GL function, or null. `user` is passed through.
using GlLoader = void* (*)(const char* name, void* user);

struct MeshPainterOptions {
    bool dithering = true;
};

class MeshPainter {
  public:
    // Fails (with a message for the runner's painter error) when the context is below OpenGL 2.0
    // or OpenGL ES 2.0, a function is missing, or a shader fails to compile or link.
    static common::Result<std::unique_ptr<MeshPainter>, std::string> create(
        GlLoader loader, void* user, MeshPainterOptions options = {});
    ~MeshPainter();  // makes no GL call: call destroy() first, with the context current
    MeshPainter(const MeshPainter&) = delete;
    MeshPainter& operator=(const MeshPainter&) = delete;

    // Fills the surface (clip rectangles ignored) with premultiplied sRGB floats. Both calls touch
    // only the pixels in `only`; every pixel they touch gets the value a whole frame gives it.
    void clear(const toolkit::Rgba& color, std::uint32_t width_px, std::uint32_t height_px,
               const toolkit::PixelRect& only = toolkit::PixelRect::everything());
    // Draws the meshes over what is there, at meshes.pixels_per_point, into a surface of that size.
    void paint(const toolkit::Meshes& meshes, std::uint32_t width_px, std::uint32_t height_px,
               const toolkit::PixelRect& only = toolkit::PixelRect::everything());
    // Deletes every GL object the painter made.
    void destroy();

    const std::string& gl_version() const;

  private:
    struct Impl;
    explicit MeshPainter(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace renderer
