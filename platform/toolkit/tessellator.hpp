#pragma once
// Turns shapes into triangles at a given pixels-per-point. Every edge is anti-aliased across one
// physical pixel: a fringe whose outer vertices are fully transparent (all four channels zero,
// since colours are premultiplied).
#include <optional>

#include "toolkit/mesh.hpp"
#include "toolkit/shape.hpp"

namespace toolkit {

// Appends the triangles of `shapes` to `out` (cleared first), grouped by clip rectangle.
void tessellate(const PaintList& shapes, float pixels_per_point, Meshes& out);

// The rectangle, in points and before clipping, that `shape`'s triangles stay inside at
// `pixels_per_point` (fringes, caps and lengthened joints included); none for a shape that draws
// nothing.
std::optional<Rect> paint_extent(const Shape& shape, const PaintList& list, float pixels_per_point);

}  // namespace toolkit
