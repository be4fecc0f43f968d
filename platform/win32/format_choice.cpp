/*
 * Picks one format by narrowing a list of indices: first by usability, samples and acceleration
 * pass, then by fewest samples, then by swap behaviour.
 */
#include "win32/format_choice.hpp"

#include <algorithm>
#include <vector>

namespace win32 {

std::optional<std::size_t> choose_format(std::span<const FormatTraits> formats,
                                         const runner::GlRequest& request) {
    std::vector<std::size_t> candidates;
    for (const runner::AccelerationPass& pass :
         runner::acceleration_passes(request.hardware_acceleration)) {
        for (std::size_t i = 0; i < formats.size(); ++i) {
            const FormatTraits& f = formats[i];
            if (f.usable && f.samples >= request.multisampling && pass.accepts(f.acceleration))
                candidates.push_back(i);
        }
        // Later passes run only while nothing was accepted, so a looser pass cannot dilute a
        // stricter one.
        if (!candidates.empty()) break;
    }
    if (candidates.empty()) return std::nullopt;

    // With 4 asked and 4, 8, 4 listed, indices 0 and 2 remain.
    std::uint32_t fewest = formats[candidates.front()].samples;
    for (std::size_t i : candidates)
        fewest = std::min(fewest, formats[i].samples);
    std::erase_if(candidates, [&](std::size_t i) { return formats[i].samples != fewest; });
    for (std::size_t i : candidates)
        if (formats[i].swap_copy) return i;
    return candidates.front();
}

}  // namespace win32
