/*
 * Paints obstacle surfaces pixel by pixel. Each maker passes Texture a size and a painting
 * callback, calls apply and returns the result. The callbacks capture their sizes by value, so
 * they stay valid after the maker has returned.
 */
#include "platform/render/obstacle_textures.h"

#include <cmath>
#include <cstdint>

#include "platform/render/texture_noise.h"

namespace platform {
namespace {

constexpr std::uint32_t kPlankSeed = 8111u;
constexpr int kBoardsAcross = 8;
constexpr Color kBandRed{0.86f, 0.12f, 0.1f, 1.0f};
constexpr Color kBandWhite{0.95f, 0.95f, 0.93f, 1.0f};
constexpr Color kWarningYellow{0.98f, 0.78f, 0.1f, 1.0f};
constexpr Color kWarningBlack{0.1f, 0.1f, 0.1f, 1.0f};

// Alpha is left alone, so darkening a colour does not make it see-through.
Color scaled(Color c, float factor) {
  return {c.r * factor, c.g * factor, c.b * factor, c.a};
}

}  // namespace

std::shared_ptr<Texture> makeBarrierBandsTexture(int width, int height) {
  auto texture = std::make_shared<Texture>(width, height, [width, height](Texture& picture) {
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        picture.setPixel(x, y, x < width / 2 ? kBandRed : kBandWhite);
      }
    }
  });
  texture->apply();
  return texture;
}

std::shared_ptr<Texture> makeWarningStripesTexture(int size) {
  auto texture = std::make_shared<Texture>(size, size, [size](Texture& picture) {
    for (int y = 0; y < size; ++y) {
      for (int x = 0; x < size; ++x) {
        // Adding size to x or y leaves the remainder unchanged, which is what makes the stripes
        // meet across both edges. At size 64, pixel (40, 30) gives 70 % 64 = 6, below 32, so it is
        // yellow.
        bool yellow = ((x + y) % size) < size / 2;
        picture.setPixel(x, y, yellow ? kWarningYellow : kWarningBlack);
      }
    }
  });
  texture->apply();
  return texture;
}

std::shared_ptr<Texture> makePlanksTexture(int width, int height) {
  auto texture = std::make_shared<Texture>(width, height, [width, height](Texture& picture) {
    // At a width of 256 a board is 32 pixels, so x = 70 lies on board 2, 6 pixels in.
    const int board = width / kBoardsAcross;
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        int which = x / board;
        int across = x % board;
        float v = static_cast<float>(y) / static_cast<float>(height);
        // Each board its own shade, a grain along it, and a butt joint somewhere on its length.
        float shade = 0.82f + 0.16f * texture_noise::random01(which, 0, kPlankSeed);
        float grain = texture_noise::tiling(static_cast<float>(x) / static_cast<float>(width) * 4,
                                            v * 0.5f, 32, kPlankSeed + 1);
        // Shade and joint are asked for by board number alone, with 0 or 1 to tell them apart, so
        // neither varies within a board.
        float joint = texture_noise::random01(which, 1, kPlankSeed);
        // Dark are the first two columns of each board and the rows within 0.006 of the joint,
        // about three rows at a height of 256.
        bool seam = across < 2 || std::fabs(v - joint) < 0.006f;
        float brightness = seam ? 0.35f : shade * (0.88f + grain * 0.2f);
        picture.setPixel(x, y, scaled(Color::white(), brightness));
      }
    }
  });
  texture->apply();
  return texture;
}

}  // namespace platform
