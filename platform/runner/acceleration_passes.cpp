/*
 * Maps the setting to one of three constant pass lists; these have static storage, so the returned
 * span never dangles.
 */
#include "runner/acceleration_passes.hpp"

namespace runner {

namespace {

constexpr AccelerationPass any{true, true, true};
constexpr AccelerationPass full_only[] = {{true, false, false}};
constexpr AccelerationPass any_only[] = {any};
// Order matters: any also accepts full and generic, so placed first it would leave the
// software-only pass nothing to find.
constexpr AccelerationPass software_first[] = {{false, false, true}, any};

}  // namespace

std::span<const AccelerationPass> acceleration_passes(HardwareAcceleration acceleration) {
    switch (acceleration) {
        case HardwareAcceleration::required:
            return full_only;
        case HardwareAcceleration::off:
            return software_first;
        case HardwareAcceleration::preferred:
            break;
    }
    return any_only;
}

}  // namespace runner
