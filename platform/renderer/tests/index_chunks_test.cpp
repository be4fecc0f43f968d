/*
 * Checks that narrow_indices turns 32-bit triangle indices into 16-bit chunks that each carry a
 * base vertex. The wider cases add the bases back and compare with the input, so they do not fix
 * where the chunks are cut.
 */
#include "renderer/index_chunks.hpp"

#include <gtest/gtest.h>

namespace renderer {
namespace {

// Every chunk's indices plus its base give back the original triangles, in order.
std::vector<std::uint32_t> widen(const std::vector<std::uint16_t>& out,
                                 const std::vector<IndexChunk>& chunks) {
    std::vector<std::uint32_t> back;
    for (const auto& c : chunks) {
        // A triangle must not straddle two chunks.
        EXPECT_EQ(c.count % 3, 0u);
        for (std::uint32_t i = 0; i < c.count; ++i)
            back.push_back(c.base_vertex + out[c.first + i]);
    }
    return back;
}

TEST(IndexChunks, SmallMeshIsOneRebasedChunk) {
    const std::vector<std::uint32_t> indices = {9, 9, 9, 100, 101, 102, 101, 102, 103};
    std::vector<std::uint16_t> out;
    std::vector<IndexChunk> chunks;
    // Starts at index 3 and takes 6, so the leading 9s must not pull the base below 100.
    narrow_indices(indices, 3, 6, out, chunks);
    ASSERT_EQ(chunks.size(), 1u);
    EXPECT_EQ(chunks[0].base_vertex, 100u);
    EXPECT_EQ(out, (std::vector<std::uint16_t>{0, 1, 2, 1, 2, 3}));
}

TEST(IndexChunks, WideMeshesSplitWhereTheSpanOutgrowsSixteenBits) {
    std::vector<std::uint32_t> indices;
    for (std::uint32_t v = 0; v < 200000; v += 1000) {
        indices.insert(indices.end(), {v, v + 1, v + 2});
    }
    indices.push_back(7);  // a trailing partial triangle is not drawn
    std::vector<std::uint16_t> out;
    std::vector<IndexChunk> chunks;
    narrow_indices(indices, 0, static_cast<std::uint32_t>(indices.size()), out, chunks);
    // The vertices run from 0 to 199002 and a 16-bit index reaches 65536 of them, so three chunks
    // cannot cover the range.
    EXPECT_GE(chunks.size(), 4u);
    indices.pop_back();
    EXPECT_EQ(widen(out, chunks), indices);
}

TEST(IndexChunks, DropsOnlyATriangleThatNoRebaseCanReach) {
    const std::vector<std::uint32_t> indices = {0, 1, 2, 0, 1, 70000, 3, 4, 5};
    std::vector<std::uint16_t> out;
    std::vector<IndexChunk> chunks;
    narrow_indices(indices, 0, 9, out, chunks);
    // The middle triangle alone spans 0 to 70000, more than 65535 from any base; its neighbours
    // must survive in order.
    EXPECT_EQ(widen(out, chunks), (std::vector<std::uint32_t>{0, 1, 2, 3, 4, 5}));
}

}  // namespace
}  // namespace renderer
