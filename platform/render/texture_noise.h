#pragma once

// The repeatable randomness the textures drawn in code are painted with: a hash of a pixel's
// place, and smooth noise on a lattice that wraps so a picture tiles without a seam.

#include <cstdint>

namespace platform::texture_noise {

std::uint32_t hash(std::uint32_t x, std::uint32_t y, std::uint32_t seed);
// 0..1, the same for the same place and seed.
float random01(std::uint32_t x, std::uint32_t y, std::uint32_t seed);
float random01(int x, int y, std::uint32_t seed);
// 0..1 at (u, v) in 0..1, on a lattice of `cells` cells a side that wraps at the edges.
float tiling(float u, float v, int cells, std::uint32_t seed);

}  // namespace platform::texture_noise
