/*
 * Shrinks an RGBA image by repeated averaging and hands each size to OpenGL as the next mip level.
 * The upload keeps two buffers and swaps them, so each level is made from the one before it.
 */
#include "platform/render/mip_levels.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cstddef>

namespace platform {
namespace {

constexpr int kChannels = 4;

}  // namespace

void halveRgba(const std::uint8_t* pixels, int width, int height,
               std::vector<std::uint8_t>& smaller) {
  const int smallWidth = std::max(1, width / 2);
  const int smallHeight = std::max(1, height / 2);
  smaller.resize(static_cast<std::size_t>(smallWidth) * smallHeight * kChannels);
  const std::size_t rowBytes = static_cast<std::size_t>(width) * kChannels;
  // Along a side one texel long the second texel read is the first again.
  const std::size_t nextColumn = width > 1 ? kChannels : 0;
  // An offset of 0 keeps the read inside a one-row image; its texels are then counted twice, so
  // dividing by 4 still gives the mean.
  const std::size_t nextRow = height > 1 ? rowBytes : 0;
  std::uint8_t* out = smaller.data();
  for (int y = 0; y < smallHeight; ++y) {
    const std::uint8_t* row = pixels + static_cast<std::size_t>(y) * 2 * rowBytes;
    for (int x = 0; x < smallWidth; ++x) {
      const std::uint8_t* texel = row + static_cast<std::size_t>(x) * 2 * kChannels;
      for (int channel = 0; channel < kChannels; ++channel) {
        // Adding 2 before the division rounds to nearest: a sum of 6 gives 2, and the largest sum,
        // 1020, gives 255, which still fits a byte.
        const int sum = texel[channel] + texel[channel + nextColumn] + texel[channel + nextRow] +
                        texel[channel + nextRow + nextColumn];
        *out++ = static_cast<std::uint8_t>((sum + 2) / 4);
      }
    }
  }
}

void uploadRgbaWithMipLevels(int width, int height, const std::uint8_t* pixels) {
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
  std::vector<std::uint8_t> level;
  std::vector<std::uint8_t> next;
  const std::uint8_t* source = pixels;
  // An 8×2 image gets levels of 4×1, 2×1 and 1×1; a 1×1 image skips the loop.
  for (int mip = 1; width > 1 || height > 1; ++mip) {
    halveRgba(source, width, height, next);
    width = std::max(1, width / 2);
    height = std::max(1, height / 2);
    // The swap keeps the new level alive as the next source while the older buffer is free to be
    // overwritten; halveRgba must not resize the pixels it is reading.
    level.swap(next);
    glTexImage2D(GL_TEXTURE_2D, mip, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 level.data());
    source = level.data();
  }
}

}  // namespace platform
