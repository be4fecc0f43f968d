#pragma once
// What one frame hands back to the platform.
#include <cstdint>

#include "toolkit/access.hpp"
#include "toolkit/color.hpp"
#include "toolkit/damage.hpp"
#include "toolkit/shape.hpp"

namespace toolkit {

struct PlatformOutput {
    // The frame's accessibility tree, while building is on; owned by the context and valid until
    // the next begin_frame.
    const AccessTree* access_tree = nullptr;
};

struct FullOutput {
    PlatformOutput platform_output;
    // Owned by the context, valid until the next begin_frame.
    const PaintList* shapes = nullptr;
    float pixels_per_point = 1.0f;
    // What the surface is cleared to before the shapes are painted.
    Rgba clear_color = default_clear_color();
    // What the frame changes against the previous one's, in physical pixels: its shapes and its
    // clear colour.
    FrameDamage damage;
};

// A repaint asked of the runner: `delay` seconds from now, made while building frame `frame_nr`
// (or before it, between frames). Once frame `frame_nr` + 1 has been drawn the request is served.
struct RepaintRequest {
    double delay = 0.0;
    std::uint64_t frame_nr = 0;
};

}  // namespace toolkit
