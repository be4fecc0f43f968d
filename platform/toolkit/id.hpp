#pragma once
// Widget identities: 64-bit values derived from the parent's identity and a salt, so the same
// widget gets the same identity in every frame.
#include <cstdint>
#include <string_view>

namespace toolkit {

using Id = std::uint64_t;

constexpr Id mix_id(Id parent, std::uint64_t salt) {
    // splitmix64 finaliser over the combined value: cheap and well spread.
    std::uint64_t z = parent ^ (salt + 0x9E3779B97F4A7C15ull + (parent << 6) + (parent >> 2));
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

constexpr Id id_from_name(std::string_view name) {
    std::uint64_t h = 0xCBF29CE484222325ull;  // FNV-1a
    for (char c : name)
        h = (h ^ static_cast<unsigned char>(c)) * 0x100000001B3ull;
    return mix_id(0, h);
}

}  // namespace toolkit
