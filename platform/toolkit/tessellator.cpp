#include "toolkit/tessellator.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace toolkit {
namespace {

constexpr Color32 clear{0, 0, 0, 0};

// How far a pixel-aligned edge may stray from a whole pixel and still be drawn as a solid
// rectangle: small enough that no edge pixel's coverage changes its 8-bit value.
constexpr float pixel_snap_tolerance = 1e-3f;

Vec2 normalized(Vec2 v) {
    const float len = std::sqrt(v.x * v.x + v.y * v.y);
    return len > 0.0f ? v * (1.0f / len) : Vec2{};
}

Vec2 rot90(Vec2 v) {
    return {v.y, -v.x};
}

Color32 scaled(Color32 c, float factor) {
    auto ch = [factor](std::uint8_t v) {
        return static_cast<std::uint8_t>(std::lround(static_cast<float>(v) * factor));
    };
    return {ch(c.r), ch(c.g), ch(c.b), ch(c.a)};
}

// Joint normals: the average of the two segments' normals, lengthened so the line keeps its
// width at the joint (bounded for sharp turns).
Vec2 joint_normal(Vec2 n0, Vec2 n1) {
    Vec2 n = (n0 + n1) * 0.5f;
    const float len2 = n.x * n.x + n.y * n.y;
    if (len2 > 1e-6f) n = n * (len2 > 0.01f ? 1.0f / len2 : 100.0f);
    return n;
}

bool near_whole(float v, float& whole) {
    whole = std::round(v);
    return std::fabs(v - whole) <= pixel_snap_tolerance;
}

// Triangles joining consecutive cross-sections of W vertices each: W - 1 quads per segment.
template <std::uint32_t W>
constexpr std::array<std::uint32_t, 6 * (W - 1)> strip_pattern() {
    std::array<std::uint32_t, 6 * (W - 1)> p{};
    for (std::uint32_t j = 0; j + 1 < W; ++j) {
        const std::uint32_t quad[6] = {j, j + 1, W + j + 1, j, W + j + 1, W + j};
        for (std::uint32_t k = 0; k < 6; ++k)
            p[6 * j + k] = quad[k];
    }
    return p;
}

template <std::uint32_t W>
std::uint32_t* strip_indices(std::uint32_t* idx, std::uint32_t base, std::uint32_t segments) {
    static constexpr auto pattern = strip_pattern<W>();
    for (std::uint32_t s = 0; s < segments; ++s, base += W) {
        for (std::uint32_t k : pattern)
            *idx++ = base + k;
    }
    return idx;
}

class Builder {
  public:
    Builder(Meshes& out, float ppp) : out_(out), fringe_(1.0f / ppp), ppp_(ppp) {}

    void shape(const ClippedShape& cs, const PaintList& list) {
        const Shape& s = cs.shape;
        switch (s.kind) {
            case Shape::Kind::noop:
                return;
            case Shape::Kind::rect_filled:
                if (s.fill.a == 0 || !s.rect.intersects(cs.clip)) return;
                if (s.fill.is_opaque() && solid_rect(cs.clip, s.rect, s.fill)) return;
                begin(cs.clip);
                rect(s.rect, s.fill);
                return;
            case Shape::Kind::polyline:
                if (s.point_count < 2 || s.stroke.width <= 0.0f || s.stroke.color.a == 0) return;
                begin(cs.clip);
                line(&list.points[s.first_point], s.point_count, s.stroke);
                return;
        }
    }

  private:
    // Continues the open triangle command when the clip matches, else starts a new one.
    void begin(const Rect& clip) {
        auto& cmds = out_.commands;
        if (!cmds.empty() && cmds.back().kind == DrawCommand::Kind::triangles &&
            cmds.back().clip == clip) {
            return;
        }
        DrawCommand cmd;
        cmd.clip = clip;
        cmd.first_index = static_cast<std::uint32_t>(index_count_);
        cmds.push_back(cmd);
    }

    // Room for more vertices and indices. The buffers keep last frame's size and are written over
    // in place, so elements are constructed only when a frame needs more than any before it.
    std::uint32_t* grow(std::size_t vertices, std::size_t indices, std::uint32_t& base) {
        base = static_cast<std::uint32_t>(vertex_count_);
        vertex_count_ += vertices;
        if (out_.vertices.size() < vertex_count_) out_.vertices.resize(vertex_count_);
        const std::size_t first = index_count_;
        index_count_ += indices;
        if (out_.indices.size() < index_count_) out_.indices.resize(index_count_);
        out_.commands.back().index_count += static_cast<std::uint32_t>(indices);
        return out_.indices.data() + first;
    }

  public:
    // Drops what last frame left beyond this frame's end (trivial types: no work).
    void finish() {
        out_.vertices.resize(vertex_count_);
        out_.indices.resize(index_count_);
    }

  private:
    // An opaque rectangle on whole pixels: its pixels are exactly its colour.
    bool solid_rect(const Rect& clip, const Rect& r, Color32 fill) {
        float x0, y0, x1, y1;
        if (!near_whole(r.min.x * ppp_, x0) || !near_whole(r.min.y * ppp_, y0) ||
            !near_whole(r.max.x * ppp_, x1) || !near_whole(r.max.y * ppp_, y1)) {
            return false;
        }
        // The clip as a renderer scissors it: rounded outwards to whole pixels.
        x0 = std::max(x0, std::floor(clip.min.x * ppp_));
        y0 = std::max(y0, std::floor(clip.min.y * ppp_));
        x1 = std::min(x1, std::ceil(clip.max.x * ppp_));
        y1 = std::min(y1, std::ceil(clip.max.y * ppp_));
        if (x1 <= x0 || y1 <= y0) return true;  // nothing to draw
        DrawCommand cmd;
        cmd.kind = DrawCommand::Kind::solid_rect;
        cmd.clip = clip;
        cmd.first_index = static_cast<std::uint32_t>(index_count_);
        cmd.solid = {static_cast<std::int32_t>(x0), static_cast<std::int32_t>(y0),
                     static_cast<std::int32_t>(x1), static_cast<std::int32_t>(y1), fill};
        out_.commands.push_back(cmd);
        return true;
    }

    // Inner quad in the colour, inset half a pixel; outer ring fading to nothing half a pixel out.
    void rect(const Rect& r, Color32 fill) {
        const float h = fringe_ * 0.5f;
        std::uint32_t b;
        std::uint32_t* idx = grow(8, 30, b);
        Vertex* v = out_.vertices.data() + b;
        const Rect in{{r.min.x + h, r.min.y + h}, {r.max.x - h, r.max.y - h}};
        const Rect outr{{r.min.x - h, r.min.y - h}, {r.max.x + h, r.max.y + h}};
        v[0] = {in.min, fill};
        v[1] = {{in.max.x, in.min.y}, fill};
        v[2] = {in.max, fill};
        v[3] = {{in.min.x, in.max.y}, fill};
        v[4] = {outr.min, clear};
        v[5] = {{outr.max.x, outr.min.y}, clear};
        v[6] = {outr.max, clear};
        v[7] = {{outr.min.x, outr.max.y}, clear};
        const std::uint32_t tris[30] = {0, 1, 2, 0, 2, 3,  // inner
                                        0, 4, 5, 0, 5, 1, 1, 5, 6, 1, 6, 2,
                                        2, 6, 7, 2, 7, 3, 3, 7, 4, 3, 4, 0};
        for (std::uint32_t i = 0; i < 30; ++i)
            idx[i] = b + tris[i];
    }

    void line(const Vec2* p, std::uint32_t count, Stroke stroke) {
        const float width_px = stroke.width * ppp_;
        if (width_px <= 1.0f) {
            thin_line(p, count, scaled(stroke.color, width_px));
        } else {
            thick_line(p, count, stroke);
        }
    }

    // Four vertices across each point: fringe, core, core, fringe.
    void thick_line(const Vec2* p, std::uint32_t count, Stroke stroke) {
        const float inner = stroke.width * 0.5f - fringe_ * 0.5f;
        const float outer = stroke.width * 0.5f + fringe_ * 0.5f;
        const Color32 c = stroke.color;
        std::uint32_t b;
        std::uint32_t* idx = grow(4 * count, 18 * (count - 1) + 12, b);
        Vertex* v = out_.vertices.data() + b;

        auto section = [&](Vertex* out, Vec2 at, Vec2 n) {
            const Vec2 o = n * outer;
            const Vec2 in = n * inner;
            out[0] = {at + o, clear};
            out[1] = {at + in, c};
            out[2] = {at - in, c};
            out[3] = {at - o, clear};
        };
        // The ends are faded too: their fringe reaches half a pixel beyond the end point and the
        // core stops half a pixel short of it.
        auto cap = [](Vertex* out, Vec2 outwards) {
            out[0].pos = out[0].pos + outwards;
            out[1].pos = out[1].pos - outwards;
            out[2].pos = out[2].pos - outwards;
            out[3].pos = out[3].pos + outwards;
        };
        const float half = fringe_ * 0.5f;
        Vec2 dir = normalized(p[1] - p[0]);
        section(v, p[0], rot90(dir));
        cap(v, dir * -half);
        for (std::uint32_t i = 1; i + 1 < count; ++i) {
            const Vec2 next = normalized(p[i + 1] - p[i]);
            section(v + 4 * i, p[i], joint_normal(rot90(dir), rot90(next)));
            dir = next;
        }
        section(v + 4 * (count - 1), p[count - 1], rot90(dir));
        cap(v + 4 * (count - 1), dir * half);

        idx = strip_indices<4>(idx, b, count - 1);
        for (std::uint32_t e : {b, b + 4 * (count - 1)}) {  // the two end caps
            const std::uint32_t end_quad[6] = {e, e + 1, e + 2, e, e + 2, e + 3};
            for (std::uint32_t k : end_quad)
                *idx++ = k;
        }
    }

    // Narrower than a pixel: a centre line in the colour faded by the width, fringes either side.
    void thin_line(const Vec2* p, std::uint32_t count, Color32 c) {
        std::uint32_t b;
        std::uint32_t* idx = grow(3 * count, 12 * (count - 1), b);
        Vertex* v = out_.vertices.data() + b;
        auto section = [&](Vertex* out, Vec2 at, Vec2 n) {
            out[0] = {at + n * fringe_, clear};
            out[1] = {at, c};
            out[2] = {at - n * fringe_, clear};
        };
        Vec2 dir = normalized(p[1] - p[0]);
        section(v, p[0], rot90(dir));
        for (std::uint32_t i = 1; i + 1 < count; ++i) {
            const Vec2 next = normalized(p[i + 1] - p[i]);
            section(v + 3 * i, p[i], joint_normal(rot90(dir), rot90(next)));
            dir = next;
        }
        section(v + 3 * (count - 1), p[count - 1], rot90(dir));
        strip_indices<3>(idx, b, count - 1);
    }

    Meshes& out_;
    std::size_t vertex_count_ = 0;
    std::size_t index_count_ = 0;
    float fringe_;  // one physical pixel, in points
    float ppp_;
};

}  // namespace

void tessellate(const PaintList& shapes, float pixels_per_point, Meshes& out) {
    out.commands.clear();
    out.pixels_per_point = pixels_per_point;
    Builder builder(out, pixels_per_point);
    for (const ClippedShape& cs : shapes.shapes)
        builder.shape(cs, shapes);
    builder.finish();
}

std::optional<Rect> paint_extent(const Shape& s, const PaintList& list, float ppp) {
    const float fringe = 1.0f / ppp;
    switch (s.kind) {
        case Shape::Kind::noop:
            return std::nullopt;
        case Shape::Kind::rect_filled:
            if (s.fill.a == 0) return std::nullopt;
            return Margin::same(fringe).expand(s.rect);
        case Shape::Kind::polyline: {
            if (s.point_count < 2 || s.stroke.width <= 0.0f || s.stroke.color.a == 0)
                return std::nullopt;
            const Vec2* p = &list.points[s.first_point];
            // Cross-sections reach (half the width + the fringe) times the joint normal's length
            // from their point, ends half a fringe further along the line.
            Rect box{p[0], p[0]};
            float longest = 1.0f;
            Vec2 dir = normalized(p[1] - p[0]);
            for (std::uint32_t i = 1; i < s.point_count; ++i) {
                box = box.union_with(Rect{p[i], p[i]});
                if (i + 1 == s.point_count) break;
                const Vec2 next = normalized(p[i + 1] - p[i]);
                const Vec2 n = joint_normal(rot90(dir), rot90(next));
                longest = std::max(longest, std::sqrt(n.x * n.x + n.y * n.y));
                dir = next;
            }
            const float reach = (s.stroke.width * 0.5f + fringe) * longest + fringe;
            return Margin::same(reach).expand(box);
        }
    }
    return std::nullopt;
}

}  // namespace toolkit
