// Runs N frames of the view (no OpenGL) and exits: the subject of instruction counts.
// Instructions per frame = (count for N2 - count for N1) / (N2 - N1), which cancels start-up:
//   valgrind --tool=callgrind frame_loop 100; valgrind --tool=callgrind frame_loop 1100
#include <cstdlib>

#include "view/testing/headless_frame.hpp"

int main(int argc, char** argv) {
    const long count = argc > 1 ? std::strtol(argv[1], nullptr, 10) : 1000;
    toolkit::Context ctx;
    toolkit::Meshes frame_meshes;
    view::testing::FrameSetup setup;
    std::size_t sink = 0;
    for (long i = 0; i < count; ++i) {
        setup.time = 1.0 + static_cast<double>(i) / 60.0;
        sink += view::testing::view_frame(ctx, frame_meshes, setup).indices.size();
    }
    return sink == 0 && count > 0 ? 1 : 0;
}
