#pragma once
// What the toolkit says about an item after placing it.
#include "toolkit/geometry.hpp"
#include "toolkit/id.hpp"

namespace toolkit {

struct Response {
    Rect rect;
    Id id = 0;
    bool hovered = false;  // the pointer is over it (hover-only items never take clicks or focus)
};

}  // namespace toolkit
