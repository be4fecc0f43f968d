#pragma once
// 16-bit indices for contexts without 32-bit ones (OpenGL ES 2.0 lacking OES_element_index_uint):
// a command's triangles are cut into runs whose vertices span at most 65536, each run rebased to
// its lowest vertex, which the draw then points the vertex attributes at.
#include <cstdint>
#include <vector>

namespace renderer {

struct IndexChunk {
    std::uint32_t base_vertex = 0;  // added back by the attribute offset
    std::uint32_t first = 0;        // position in the 16-bit index list
    std::uint32_t count = 0;        // indices, a multiple of 3
};

// Appends the rebased indices of indices[first, first + count) to `out` and their runs to `chunks`.
// A trailing partial triangle is dropped, as GL would; so is a single triangle whose own vertices
// span more than 16 bits can address.
void narrow_indices(const std::vector<std::uint32_t>& indices, std::uint32_t first,
                    std::uint32_t count, std::vector<std::uint16_t>& out,
                    std::vector<IndexChunk>& chunks);

}  // namespace renderer
