/*
 * Walks the list once for each acceleration pass until one of them yields a match, so an earlier
 * pass's 8/8/8/8 configuration wins over an opaque one that only a later pass accepts.
 */
#include "egl/egl_config_walk.hpp"

#include "runner/acceleration_passes.hpp"

namespace egl {

std::optional<std::size_t> exact_rgb8(std::span<const ConfigBits> configs,
                                      runner::HardwareAcceleration acceleration) {
    for (const runner::AccelerationPass& pass : runner::acceleration_passes(acceleration)) {
        std::optional<std::size_t> with_alpha;
        for (std::size_t i = 0; i < configs.size(); ++i) {
            const ConfigBits& c = configs[i];
            if (!c.usable || !pass.accepts(runner::acceleration_of_caveat(c.slow)) || c.red != 8 ||
                c.green != 8 || c.blue != 8)
                continue;
            if (c.alpha == 0) return i;
            // Only remembered, because an opaque entry may still follow: alphas 8, 8, 0 give index
            // 2, while alphas 8, 8 give index 0.
            if (c.alpha == 8 && !with_alpha) with_alpha = i;
        }
        if (with_alpha) return with_alpha;
    }
    return std::nullopt;
}

}  // namespace egl
