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

float tiling(float u, float v, int cells, std::uint32_t seed) {
  float x = u * static_cast<float>(cells);
  float y = v * static_cast<float>(cells);
  int x0 = static_cast<int>(std::floor(x));
  int y0 = static_cast<int>(std::floor(y));
  float fx = x - static_cast<float>(x0);
  float fy = y - static_cast<float>(y0);
  auto corner = [&](int cx, int cy) {
    auto wx = static_cast<std::uint32_t>(((cx % cells) + cells) % cells);
    auto wy = static_cast<std::uint32_t>(((cy % cells) + cells) % cells);
    return random01(wx, wy, seed);
  };
  float sx = fx * fx * (3 - 2 * fx);
  float sy = fy * fy * (3 - 2 * fy);
  float top = mathf::lerp(corner(x0, y0), corner(x0 + 1, y0), sx);
  float bottom = mathf::lerp(corner(x0, y0 + 1), corner(x0 + 1, y0 + 1), sx);
  return mathf::lerp(top, bottom, sy);
}

}  // namespace platform::texture_noise
