#include <utility>

#include "renderer/mesh_painter.hpp"
#include "runner/surface_painter.hpp"

namespace runner {

namespace {

// Whether the first thing painted is an opaque rectangle over the whole surface: then every
// pixel the clear would write is overwritten anyway.
bool covers_surface(const toolkit::Meshes& meshes, PixelSize size) {
    if (meshes.commands.empty()) return false;
    const toolkit::DrawCommand& first = meshes.commands.front();
    if (first.kind != toolkit::DrawCommand::Kind::solid_rect) return false;
    const toolkit::SolidPixelRect& r = first.solid;
    return r.color.is_opaque() && r.x0 <= 0 && r.y0 <= 0 &&
           r.x1 >= static_cast<std::int64_t>(size.width) &&
           r.y1 >= static_cast<std::int64_t>(size.height);
}

class GlSurfacePainter final : public SurfacePainter {
  public:
    explicit GlSurfacePainter(std::unique_ptr<renderer::MeshPainter> painter)
        : painter_(std::move(painter)) {}

    // A full-window clear costs as much as a whole frame of the view on software OpenGL, and a
    // view whose panel covers the window repaints every pixel with an opaque colour: then the
    // clear is left out, and the pixels come out the same.
    void paint(const toolkit::Rgba& clear, const toolkit::Meshes& meshes, PixelSize size,
               const toolkit::PixelRect& region) override {
        if (!covers_surface(meshes, size)) painter_->clear(clear, size.width, size.height, region);
        painter_->paint(meshes, size.width, size.height, region);
    }
    void destroy() override { painter_->destroy(); }

  private:
    std::unique_ptr<renderer::MeshPainter> painter_;
};

}  // namespace

PainterResult create_gl_painter(const GlContext& gl, bool dithering) {
    renderer::MeshPainterOptions options;
    options.dithering = dithering;
    auto painter = renderer::MeshPainter::create(gl.loader, gl.user, options);
    if (!painter) return common::Unexpected{std::move(painter.error())};
    std::unique_ptr<SurfacePainter> wrapped =
        std::make_unique<GlSurfacePainter>(std::move(*painter));
    return wrapped;
}

}  // namespace runner
