/*
 * Cuts a list of 32-bit triangle indices into runs that 16-bit indices can address. One pass
 * widens the running lowest and highest index triangle by triangle, and writes the run out when
 * the next triangle would stretch it too far; the lowest index becomes the run's base. Triangles
 * keep their order, so later ones still draw over earlier ones.
 */
#include "renderer/index_chunks.hpp"

#include <algorithm>

namespace renderer {
namespace {

constexpr std::uint32_t max_span = 0xFFFF;  // largest index difference within one run

void emit(const std::uint32_t* tri_begin, const std::uint32_t* tri_end, std::uint32_t base,
          std::vector<std::uint16_t>& out, std::vector<IndexChunk>& chunks) {
    if (tri_begin == tri_end) return;
    IndexChunk chunk{base, static_cast<std::uint32_t>(out.size()),
                     static_cast<std::uint32_t>(tri_end - tri_begin)};
    for (const std::uint32_t* i = tri_begin; i != tri_end; ++i) {
        out.push_back(static_cast<std::uint16_t>(*i - base));
    }
    chunks.push_back(chunk);
}

}  // namespace

void narrow_indices(const std::vector<std::uint32_t>& indices, std::uint32_t first,
                    std::uint32_t count, std::vector<std::uint16_t>& out,
                    std::vector<IndexChunk>& chunks) {
    const std::uint32_t* begin = indices.data() + first;
    // Rounds down to whole triangles: a count of 8 gives 6.
    const std::uint32_t* end = begin + count / 3 * 3;
    const std::uint32_t* run = begin;
    std::uint32_t lo = 0;
    std::uint32_t hi = 0;
    for (const std::uint32_t* t = begin; t != end; t += 3) {
        const std::uint32_t t_lo = std::min({t[0], t[1], t[2]});
        const std::uint32_t t_hi = std::max({t[0], t[1], t[2]});
        if (t_hi - t_lo > max_span) {  // no rebasing can reach this triangle's corners
            emit(run, t, lo, out, chunks);
            // The next triangle then meets run == t and starts fresh bounds.
            run = t + 3;
            continue;
        }
        if (run == t) {
            lo = t_lo;
            hi = t_hi;
            continue;
        }
        const std::uint32_t new_lo = std::min(lo, t_lo);
        const std::uint32_t new_hi = std::max(hi, t_hi);
        // With lo 0 and hi 65535, a triangle (5, 6, 65536) would make the span 65536, so the run
        // ends and a new one starts with lo 5, storing that triangle as 0, 1, 65531 if its base
        // stays 5.
        if (new_hi - new_lo > max_span) {
            emit(run, t, lo, out, chunks);
            run = t;
            lo = t_lo;
            hi = t_hi;
        } else {
            lo = new_lo;
            hi = new_hi;
        }
    }
    emit(run, end, lo, out, chunks);
}

}  // namespace renderer
