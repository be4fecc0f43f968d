// Runs N frames of the view (no OpenGL) and exits: the subject of instruction counts.
// Instructions per frame = (count for N2 - count for N1) / (N2 - N1), which cancels start-up.
#include <cstdlib>

#include "toolkit/context.hpp"
#include "view/spinner_view.hpp"

namespace {
void ignore_repaint(void*, const toolkit::RepaintRequest&) {}
}  // namespace

int main(int argc, char** argv) {
    const long frames = argc > 1 ? std::strtol(argv[1], nullptr, 10) : 1000;
    toolkit::Context ctx;
    ctx.set_repaint_callback(ignore_repaint, nullptr);
    toolkit::RawInput input;
    input.screen_rect = toolkit::Rect{{0, 0}, {800, 600}};
    input.scale_factor = 1.0f;
    input.system_theme = toolkit::Theme::dark;
    std::size_t sink = 0;
    for (long i = 0; i < frames; ++i) {
        input.time = 1.0 + static_cast<double>(i) / 60.0;
        const toolkit::FullOutput out = ctx.run(input, view::show);
        sink += ctx.tessellate(out).indices.size();
    }
    return sink == 0 && frames > 0 ? 1 : 0;
}
