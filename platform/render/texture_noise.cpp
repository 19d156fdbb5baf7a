#include "platform/render/texture_noise.h"

#include <cmath>

#include "platform/core/math.h"

namespace platform::texture_noise {

std::uint32_t hash(std::uint32_t x, std::uint32_t y, std::uint32_t seed) {
  std::uint32_t h = x * 374761393u + y * 668265263u + seed * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return h ^ (h >> 16);
}

float random01(std::uint32_t x, std::uint32_t y, std::uint32_t seed) {
  return static_cast<float>(hash(x, y, seed) & 0xffffu) / 65535.0f;
}

float random01(int x, int y, std::uint32_t seed) {
  return random01(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y), seed);
}

// The lattice wraps once a call rather than once a corner: integer division is most of the cost
// of a texel, and every painted texture calls this for each of its pixels.
float tiling(float u, float v, int cells, std::uint32_t seed) {
  float x = u * static_cast<float>(cells);
  float y = v * static_cast<float>(cells);
  int x0 = static_cast<int>(std::floor(x));
  int y0 = static_cast<int>(std::floor(y));
  float fx = x - static_cast<float>(x0);
  float fy = y - static_cast<float>(y0);
  auto wrapped = [cells](int c) {
    return static_cast<std::uint32_t>(((c % cells) + cells) % cells);
  };
  auto next = [cells](std::uint32_t c) {
    return c + 1 == static_cast<std::uint32_t>(cells) ? 0u : c + 1;
  };
  std::uint32_t left = wrapped(x0);
  std::uint32_t top = wrapped(y0);
  std::uint32_t right = next(left);
  std::uint32_t bottom = next(top);
  float sx = fx * fx * (3 - 2 * fx);
  float sy = fy * fy * (3 - 2 * fy);
  float upper = mathf::lerp(random01(left, top, seed), random01(right, top, seed), sx);
  float lower = mathf::lerp(random01(left, bottom, seed), random01(right, bottom, seed), sx);
  return mathf::lerp(upper, lower, sy);
}

}  // namespace platform::texture_noise
