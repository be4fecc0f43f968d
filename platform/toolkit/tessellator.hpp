#pragma once
// Turns shapes into triangles at a given pixels-per-point. Every edge is anti-aliased across one
// physical pixel: a fringe whose outer vertices are fully transparent (all four channels zero,
// since colours are premultiplied).
#include "toolkit/mesh.hpp"
#include "toolkit/shape.hpp"

namespace toolkit {

// Appends the triangles of `shapes` to `out` (cleared first), grouped by clip rectangle.
void tessellate(const PaintList& shapes, float pixels_per_point, Meshes& out);

}  // namespace toolkit
