/*
 * Sets an environment variable for the object's lifetime unless it already exists, and removes it
 * only if this object set it.
 */
#include "freedesktop/rasteriser_threads.hpp"

#include <cstdlib>

namespace freedesktop {

namespace {

constexpr const char* variable = "LP_NUM_THREADS";

}  // namespace

RasteriserThreads::RasteriserThreads(int threads) {
    if (std::getenv(variable)) return;
    set_ = setenv(variable, std::to_string(threads).c_str(), 0) == 0;
}

RasteriserThreads::~RasteriserThreads() {
    if (set_) unsetenv(variable);
}

}  // namespace freedesktop
