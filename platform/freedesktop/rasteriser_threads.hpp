#pragma once
// How many threads Mesa's software rasteriser (llvmpipe) draws with in this process. By default it
// starts one per core and wakes every one of them for each frame, however few pixels changed: for
// a frame that turns the spinner (150 x 150 pixels) the wake-ups cost more than the drawing. The
// count is read once, when the driver sets up its screen, from LP_NUM_THREADS, which only the
// software rasteriser reads; so the window layers hold a RasteriserThreads while they set up
// OpenGL. A count the user set is kept, and the variable is gone again afterwards, so programs
// started from this one inherit nothing.
#include <string>

namespace freedesktop {

// The count for frames that change little: none besides the drawing thread.
inline constexpr int default_rasteriser_threads = 0;

class RasteriserThreads {
  public:
    explicit RasteriserThreads(int threads = default_rasteriser_threads);
    ~RasteriserThreads();  // removes the variable, if it set it
    RasteriserThreads(const RasteriserThreads&) = delete;
    RasteriserThreads& operator=(const RasteriserThreads&) = delete;

    // Whether the count is this process's own choice (the user set none).
    bool chosen() const { return set_; }

  private:
    bool set_ = false;
};

}  // namespace freedesktop
