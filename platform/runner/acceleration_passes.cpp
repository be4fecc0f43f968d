#include "runner/acceleration_passes.hpp"

namespace runner {

namespace {

constexpr AccelerationPass any{true, true};
constexpr AccelerationPass hardware_only[] = {{false, true}};
constexpr AccelerationPass any_only[] = {any};
constexpr AccelerationPass software_first[] = {{true, false}, any};

}  // namespace

std::span<const AccelerationPass> acceleration_passes(HardwareAcceleration acceleration) {
    switch (acceleration) {
        case HardwareAcceleration::required:
            return hardware_only;
        case HardwareAcceleration::off:
            return software_first;
        case HardwareAcceleration::preferred:
            break;
    }
    return any_only;
}

}  // namespace runner
