#pragma once
// How the hardware-acceleration setting steers the choice of an OpenGL configuration, for every
// interface that can tell which configurations the driver marks as slow (a software renderer).
#include <span>

#include "runner/settings.hpp"

namespace runner {

// One pass over the configurations, in the interface's own order: which of them it may take.
struct AccelerationPass {
    bool slow = true;  // configurations the driver marks as slow
    bool fast = true;  // all others

    bool accepts(bool is_slow) const { return is_slow ? slow : fast; }
};

// The passes, tried in order until one finds a configuration. `required` takes no slow one;
// `preferred` takes any, so the interface's own order decides; `off` takes a slow one where the
// driver marks one, else any: the program still runs where no software configuration is listed.
std::span<const AccelerationPass> acceleration_passes(HardwareAcceleration acceleration);

}  // namespace runner
