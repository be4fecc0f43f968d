/*
 * Adapts renderer::Painter to the SurfacePainter interface, unpacking each PixelSize into width
 * and height, and builds that adapter from a GL function loader.
 */
#include <utility>

#include "renderer/painter.hpp"
#include "runner/surface_painter.hpp"

namespace runner {

namespace {

class GlPainter final : public SurfacePainter {
  public:
    explicit GlPainter(std::unique_ptr<renderer::Painter> painter) : painter_(std::move(painter)) {}

    void clear(const toolkit::Rgba& color, PixelSize size) override {
        painter_->clear(color, size.width, size.height);
    }
    void paint(const toolkit::Meshes& meshes, PixelSize size) override {
        painter_->paint(meshes, size.width, size.height);
    }
    // Runs only when the owner calls it; the wrapper has no destructor that would do so.
    void destroy() override { painter_->destroy(); }

  private:
    std::unique_ptr<renderer::Painter> painter_;
};

}  // namespace

PainterResult create_gl_painter(const GlContext& gl, bool dithering) {
    renderer::PainterOptions options;
    options.dithering = dithering;
    auto painter = renderer::Painter::create(gl.loader, gl.user, options);
    // The error text moves out of the failed result, and no wrapper is ever made without a
    // painter.
    if (!painter) return common::Unexpected{std::move(painter.error())};
    std::unique_ptr<SurfacePainter> wrapped = std::make_unique<GlPainter>(std::move(*painter));
    return wrapped;
}

}  // namespace runner
