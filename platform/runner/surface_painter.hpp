#pragma once
// The painter as the runner drives it: paint a frame, destroy. The real one is
// renderer::MeshPainter; the seam lets the frame rules run without OpenGL.
#include <functional>
#include <memory>
#include <string>

#include "common/result.hpp"
#include "runner/gl_context.hpp"
#include "runner/settings.hpp"
#include "toolkit/color.hpp"
#include "toolkit/damage.hpp"
#include "toolkit/mesh.hpp"

namespace runner {

// All calls need the window's context current.
class SurfacePainter {
  public:
    virtual ~SurfacePainter() = default;
    // One frame: the surface cleared to `clear`, then `meshes` painted over it, touching only the
    // pixels in `region` (physical, top-left origin; PixelRect::everything() for the whole
    // surface): the buffer already holds the right picture everywhere else.
    virtual void paint(const toolkit::Rgba& clear, const toolkit::Meshes& meshes, PixelSize size,
                       const toolkit::PixelRect& region) = 0;
    virtual void destroy() = 0;  // deletes the painter's GL objects
};

using PainterResult = common::Result<std::unique_ptr<SurfacePainter>, std::string>;
// Fails with the painter's message (OpenGL below 2.0, a shader that does not build, ...).
using PainterFactory = std::function<PainterResult(const GlContext& gl, bool dithering)>;

// The OpenGL painter of the renderer layer.
PainterResult create_gl_painter(const GlContext& gl, bool dithering);

}  // namespace runner
