#pragma once
// How the hardware-acceleration setting steers the choice of an OpenGL configuration (EGL, GLX) or
// pixel format (WGL): one rule over how accelerated each listed one is.
#include <span>

#include "runner/settings.hpp"

namespace runner {

// How accelerated a listed configuration is. EGL and GLX tell only whether the driver marks it as
// slow (`none`); WGL also tells the system's renderer accelerated by the driver (`generic`).
enum class Acceleration : unsigned char {
    full,     // the driver's own
    generic,  // the system's renderer, accelerated by the driver
    none,     // a software renderer
};

// The level of a configuration whose only mark is the slow caveat.
constexpr Acceleration acceleration_of_caveat(bool slow) {
    return slow ? Acceleration::none : Acceleration::full;
}

// One pass over the configurations, in the interface's own order: which of them it may take.
struct AccelerationPass {
    bool full = true;
    bool generic = true;
    bool none = true;

    constexpr bool accepts(Acceleration a) const {
        switch (a) {
            case Acceleration::full:
                return full;
            case Acceleration::generic:
                return generic;
            case Acceleration::none:
                break;
        }
        return none;
    }
};

// The passes, tried in order until one finds a configuration. `required` takes only fully
// accelerated ones; `preferred` takes any, so the interface's own order decides; `off` takes an
// unaccelerated one where one is listed, else any: the program still runs where no software
// configuration is listed.
std::span<const AccelerationPass> acceleration_passes(HardwareAcceleration acceleration);

}  // namespace runner
