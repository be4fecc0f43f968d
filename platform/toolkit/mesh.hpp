#pragma once
// The tessellator's output and the renderer's input: triangles in points with premultiplied
// sRGB vertex colours, grouped into draw commands by clip rectangle.
#include <cstdint>
#include <vector>

#include "toolkit/color.hpp"
#include "toolkit/geometry.hpp"

namespace toolkit {

struct Vertex {
    Vec2 pos;       // points; the renderer multiplies by pixels-per-point
    Color32 color;  // premultiplied sRGB
};

// An axis-aligned rectangle of one opaque colour whose edges lie on whole physical pixels:
// its pixels are exactly `color`, so a renderer may fill it any way that yields those pixels
// (a scissored clear, say) instead of shading triangles.
struct SolidPixelRect {
    std::int32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // physical pixels, top-left origin, max exclusive
    Color32 color;
};

struct DrawCommand {
    enum class Kind : std::uint8_t { triangles, solid_rect };
    Kind kind = Kind::triangles;
    Rect clip;                      // points
    std::uint32_t first_index = 0;  // triangles: range in Meshes::indices
    std::uint32_t index_count = 0;
    SolidPixelRect solid;  // solid_rect: already clipped
};

// Buffers are reused from frame to frame: clear() keeps their capacity.
struct Meshes {
    std::vector<Vertex> vertices;
    std::vector<std::uint32_t> indices;
    std::vector<DrawCommand> commands;
    float pixels_per_point = 1.0f;

    void clear() {
        vertices.clear();
        indices.clear();
        commands.clear();
    }
};

}  // namespace toolkit
