#include "platform/render/mip_levels.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace platform {
namespace {

// An image of the given size whose texel (x, y) holds x, y, x + y and a constant alpha.
std::vector<std::uint8_t> ramp(int width, int height) {
  std::vector<std::uint8_t> pixels;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      pixels.insert(pixels.end(),
                    {static_cast<std::uint8_t>(10 * x), static_cast<std::uint8_t>(10 * y),
                     static_cast<std::uint8_t>(10 * (x + y)), 200});
    }
  }
  return pixels;
}

TEST(MipLevelsTest, EachTexelIsTheRoundedMeanOfTheTexelsItCovers) {
  struct Case {
    int width, height;
    int smallWidth, smallHeight;
    // The first texel of the smaller level and its last.
    std::vector<std::uint8_t> first, last;
  };
  const Case cases[] = {
      // 2×2 blocks: x means 5, 25; y means 5, 25.
      {4, 4, 2, 2, {5, 5, 10, 200}, {25, 25, 50, 200}},
      // The last odd column and row are left out of the smaller size.
      {5, 3, 2, 1, {5, 5, 10, 200}, {25, 5, 30, 200}},
      // One texel tall: pairs along the row only.
      {4, 1, 2, 1, {5, 0, 5, 200}, {25, 0, 25, 200}},
      // One texel wide: pairs down the column only.
      {1, 4, 1, 2, {0, 5, 5, 200}, {0, 25, 25, 200}},
      {1, 1, 1, 1, {0, 0, 0, 200}, {0, 0, 0, 200}},
  };
  for (const Case& c : cases) {
    std::vector<std::uint8_t> pixels = ramp(c.width, c.height);
    std::vector<std::uint8_t> smaller;
    halveRgba(pixels.data(), c.width, c.height, smaller);
    ASSERT_EQ(smaller.size(), static_cast<std::size_t>(c.smallWidth * c.smallHeight * 4))
        << c.width << "x" << c.height;
    EXPECT_EQ(std::vector<std::uint8_t>(smaller.begin(), smaller.begin() + 4), c.first)
        << c.width << "x" << c.height;
    EXPECT_EQ(std::vector<std::uint8_t>(smaller.end() - 4, smaller.end()), c.last)
        << c.width << "x" << c.height;
  }
}

TEST(MipLevelsTest, RoundsToTheNearestWithHalvesUp) {
  // Means of 1.75, 1.25, 0.5 and 0 in the four channels.
  std::vector<std::uint8_t> pixels = {1, 1, 0, 0, 2, 1, 0, 0, 2, 1, 0, 0, 2, 2, 2, 0};
  std::vector<std::uint8_t> smaller;
  halveRgba(pixels.data(), 2, 2, smaller);
  EXPECT_EQ(smaller, (std::vector<std::uint8_t>{2, 1, 1, 0}));
}

}  // namespace
}  // namespace platform
