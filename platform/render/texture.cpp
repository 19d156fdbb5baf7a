/*
 * Stores pictures as RGBA bytes and paints them on demand. Reading or setting a pixel first runs a
 * pending painting; releasing frees the bytes and marks the painting as pending again. Pixels
 * drawn from outside the painting block that release, since repainting could not bring them back.
 */
#include "platform/render/texture.h"

#include <algorithm>
#include <cmath>

namespace platform {
namespace {

std::uint8_t toByte(float channel) {
  // Clamping keeps the result within a byte; rounding takes 0.5 to 128.
  return static_cast<std::uint8_t>(std::lround(mathf::clamp01(channel) * 255.0f));
}

}  // namespace

Texture::Texture(int width, int height, Color fill)
    : width_(std::max(width, 1)), height_(std::max(height, 1)) {
  pixels_.resize(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4);
  for (int y = 0; y < height_; ++y) {
    for (int x = 0; x < width_; ++x) {
      setPixel(x, y, fill);
    }
  }
}

Texture::Texture(int width, int height, std::function<void(Texture&)> paint)
    : width_(std::max(width, 1)), height_(std::max(height, 1)), paint_(std::move(paint)) {}

// The painting itself sets pixels without painting again.
void Texture::paintNow() const {
  // Both flags must be set before `paint_` runs: `setPixel` checks `painted_` and would otherwise
  // start the painting again without end, and `painting_` keeps these writes from counting as
  // outside drawing.
  painted_ = true;
  painting_ = true;
  pixels_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4, 0);
  paint_(const_cast<Texture&>(*this));
  painting_ = false;
}

void Texture::releasePaintedPixels() const {
  if (paint_ && painted_ && !drawnOn_) {
    // Swapping with an empty vector gives the memory back, where `clear` would keep the capacity.
    std::vector<std::uint8_t>().swap(pixels_);
    painted_ = false;
  }
}

void Texture::setPixel(int x, int y, Color color) {
  // Painting comes first, so that a change lands on top of the picture and is not overwritten by
  // it later.
  paintIfWanted();
  if (x < 0 || y < 0 || x >= width_ || y >= height_ || pixels_.empty()) {
    return;
  }
  drawnOn_ = drawnOn_ || !painting_;
  std::size_t at = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
                    static_cast<std::size_t>(x)) *
                   4;
  pixels_[at] = toByte(color.r);
  pixels_[at + 1] = toByte(color.g);
  pixels_[at + 2] = toByte(color.b);
  pixels_[at + 3] = toByte(color.a);
}

Color Texture::pixel(int x, int y) const {
  paintIfWanted();
  if (x < 0 || y < 0 || x >= width_ || y >= height_ || pixels_.empty()) {
    return Color::clear();
  }
  std::size_t at = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
                    static_cast<std::size_t>(x)) *
                   4;
  return {pixels_[at] / 255.0f, pixels_[at + 1] / 255.0f, pixels_[at + 2] / 255.0f,
          pixels_[at + 3] / 255.0f};
}

// The default base constructor allocates no pixels, so `pixel` reads clear here and `setPixel`
// does nothing.
RenderTexture::RenderTexture(int width, int height, int depthBits) : depthBits_(depthBits) {
  width_ = std::max(width, 1);
  height_ = std::max(height, 1);
  filterMode_ = FilterMode::bilinear;
  wrapMode_ = WrapMode::clamp;
}

}  // namespace platform
