#include "platform/render/texture_noise.h"

#include <gtest/gtest.h>

#include <cmath>

namespace platform {
namespace {

constexpr std::uint32_t kSeed = 7;
// u + 1 and u are rounded differently, so a place one lattice on lands a hair apart.
constexpr float kRounding = 1e-4f;

// A painted texture repeats across the ground, so its noise must be the same one lattice
// further on, on either side, and must not jump where the lattice wraps.
TEST(TilingNoise, RepeatsWholeLatticesAwayOnEitherSide) {
  for (int cells : {1, 3, 16}) {
    for (float u : {0.0f, 0.13f, 0.5f, 0.97f}) {
      for (float v : {0.0f, 0.41f, 0.88f}) {
        float here = texture_noise::tiling(u, v, cells, kSeed);
        EXPECT_NEAR(texture_noise::tiling(u + 1, v, cells, kSeed), here, kRounding)
            << cells << " " << u;
        EXPECT_NEAR(texture_noise::tiling(u - 1, v - 2, cells, kSeed), here, kRounding)
            << cells << " " << u;
        EXPECT_GE(here, 0.0f);
        EXPECT_LE(here, 1.0f);
      }
    }
  }
}

TEST(TilingNoise, HasNoSeamWhereTheLatticeWraps) {
  constexpr int kCells = 8;
  constexpr float kStep = 1e-4f;
  for (float v : {0.0f, 0.3f, 0.77f}) {
    float beforeEdge = texture_noise::tiling(1 - kStep, v, kCells, kSeed);
    float afterEdge = texture_noise::tiling(kStep, v, kCells, kSeed);
    EXPECT_NEAR(beforeEdge, afterEdge, 0.01f) << v;
    float belowEdge = texture_noise::tiling(v, 1 - kStep, kCells, kSeed);
    float aboveEdge = texture_noise::tiling(v, kStep, kCells, kSeed);
    EXPECT_NEAR(belowEdge, aboveEdge, 0.01f) << v;
  }
}

TEST(TilingNoise, DiffersBetweenSeedsAndPlaces) {
  EXPECT_NE(texture_noise::tiling(0.3f, 0.6f, 8, 1), texture_noise::tiling(0.3f, 0.6f, 8, 2));
  EXPECT_NE(texture_noise::tiling(0.3f, 0.6f, 8, 1), texture_noise::tiling(0.6f, 0.3f, 8, 1));
}

}  // namespace
}  // namespace platform
