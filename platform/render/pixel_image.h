#pragma once

// A picture read back from the screen or a render texture: RGBA, 8 bits a channel, rows from
// the bottom up (pixel (0, 0) is the bottom-left corner, as screen points count).

#include <cstdint>
#include <filesystem>
#include <vector>

#include "platform/core/math.h"

namespace platform {

struct PixelImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;

  Color pixel(int x, int y) const;
  // Writes a PNG (top row first, as viewers expect); false when the file cannot be written.
  bool savePng(const std::filesystem::path& path) const;
};

}  // namespace platform
