/*
 * Reads single pixels as colours in 0..1 and writes the whole picture as a PNG. Both methods rely
 * on rgba holding width × height × 4 bytes.
 */
#include "platform/render/pixel_image.h"

#include <stb_image_write.h>

#include <cstring>

namespace platform {

// A point outside the picture gives the clear colour instead of an error. In a picture 10 wide,
// pixel (3, 2) starts at byte (2 × 10 + 3) × 4 = 92.
Color PixelImage::pixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width || y >= height) {
    return Color::clear();
  }
  std::size_t at = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                    static_cast<std::size_t>(x)) *
                   4;
  return {rgba[at] / 255.0f, rgba[at + 1] / 255.0f, rgba[at + 2] / 255.0f, rgba[at + 3] / 255.0f};
}

bool PixelImage::savePng(const std::filesystem::path& path) const {
  if (width <= 0 || height <= 0) {
    return false;
  }
  const std::size_t rowBytes = static_cast<std::size_t>(width) * 4;
  std::vector<std::uint8_t> topDown(rgba.size());
  for (int y = 0; y < height; ++y) {
    // Row 0 lands in the last row of the copy; the picture itself stays unchanged.
    std::memcpy(topDown.data() + static_cast<std::size_t>(height - 1 - y) * rowBytes,
                rgba.data() + static_cast<std::size_t>(y) * rowBytes, rowBytes);
  }
  // The screen's alpha is what blending left behind; a screenshot is opaque.
  for (std::size_t i = 3; i < topDown.size(); i += 4) {
    topDown[i] = 255;
  }
  return stbi_write_png(path.string().c_str(), width, height, 4, topDown.data(),
                        static_cast<int>(rowBytes)) != 0;
}

}  // namespace platform
