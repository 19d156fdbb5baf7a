/*
 * Paints four pictures pixel by pixel from simple shape tests and seeded noise. Each maker only
 * hands a painting function to the texture and sets its modes; the loops run later, when the
 * pixels are first wanted, and may run again after they are released. The painting functions
 * therefore capture sizes by value and draw on nothing but constants and fixed seeds, which makes
 * a repaint match the first painting.
 */
#include "platform/render/surroundings_textures.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/render/texture_noise.h"

namespace platform {
namespace {

constexpr std::uint32_t kFacadeSeed = 9151u;
constexpr std::uint32_t kTreeSeed = 5303u;
constexpr std::uint32_t kWaterSeed = 6067u;

constexpr Color kWallColor{0.9f, 0.88f, 0.84f, 1.0f};
constexpr Color kLedgeColor{0.72f, 0.7f, 0.67f, 1.0f};
constexpr Color kFrameColor{0.8f, 0.8f, 0.78f, 1.0f};
constexpr Color kGlassColor{0.16f, 0.21f, 0.27f, 1.0f};
constexpr Color kSkyInGlassColor{0.5f, 0.6f, 0.7f, 1.0f};
constexpr Color kLitWindowColor{0.95f, 0.82f, 0.55f, 1.0f};
// Share of windows with a lamp lit or a blind drawn behind them.
constexpr float kLitWindowShare = 0.12f;
constexpr Color kBarkColor{0.32f, 0.24f, 0.17f, 1.0f};
constexpr Color kLeafColor{0.24f, 0.42f, 0.18f, 1.0f};
constexpr Color kWireColor{0.62f, 0.64f, 0.62f, 1.0f};
// How steep the ripples are drawn: the slope that turns a normal fully to one side.
constexpr float kRippleSteepness = 2.2f;

Color mixed(Color a, Color b, float t) {
  return Color::lerp(a, b, mathf::clamp01(t));
}

// Alpha is left alone. A factor above 1 may push a channel past 1; `setPixel` clamps it when it is
// stored.
Color scaled(Color c, float factor) {
  return {c.r * factor, c.g * factor, c.b * factor, c.a};
}

// One bay of one floor: a ledge along the foot, a framed window above it. `u`, `v` run 0..1
// across the cell; `cellX`, `cellY` say which window it is.
Color facadeCell(float u, float v, int cellX, int cellY, float grit) {
  // The tests run from the outside in: ledge, wall, frame, then glass. Each one relies on the
  // earlier ones having returned.
  if (v < 0.08f) {
    return scaled(kLedgeColor, 0.95f + grit * 0.1f);
  }
  constexpr float kLeft = 0.2f, kRight = 0.8f, kBottom = 0.28f, kTop = 0.86f, kFrame = 0.035f;
  // The frame's outer edge lies 0.035 outside the glass, so it spans 0.165 to 0.835 across and
  // 0.245 to 0.895 up.
  bool inFrame =
      u > kLeft - kFrame && u < kRight + kFrame && v > kBottom - kFrame && v < kTop + kFrame;
  if (!inFrame) {
    return scaled(kWallColor, 0.94f + grit * 0.08f);
  }
  bool inGlass = u > kLeft && u < kRight && v > kBottom && v < kTop;
  if (!inGlass) {
    return kFrameColor;
  }
  // Drawn from the cell and not the pixel, so a whole window agrees on being lit. The same number
  // also shifts the glint, which varies its place from window to window.
  float pick = texture_noise::random01(cellX, cellY, kFacadeSeed);
  if (pick < kLitWindowShare) {
    return scaled(kLitWindowColor, 0.85f + 0.15f * v);
  }
  // The sky reflected in the upper pane, a diagonal glint across it.
  float height = (v - kBottom) / (kTop - kBottom);
  // Squaring the height keeps the sky near the top: the blend is 0.2 halfway up the glass and 0.8
  // at its upper edge.
  Color glass = mixed(kGlassColor, kSkyInGlassColor, height * height * 0.8f);
  // The distance of a repeating diagonal phase from its middle. Below 0.06 it marks a band 0.12 of
  // a phase wide, which is 0.06 of a cell across because `u` counts double.
  float glint = std::fabs(std::fmod(u * 2.0f + height + pick, 1.0f) - 0.5f);
  return glint < 0.06f ? mixed(glass, kSkyInGlassColor, 0.5f) : glass;
}

}  // namespace

std::shared_ptr<Texture> makeFacadeTexture(int size) {
  auto texture = std::make_shared<Texture>(size, size, [size](Texture& picture) {
    const float cell = static_cast<float>(size) / static_cast<float>(kFacadeBays);
    for (int y = 0; y < size; ++y) {
      for (int x = 0; x < size; ++x) {
        // At size 256 a cell is 64 pixels, so x = 100 gives 1.5625: bay 1, at 0.5625 across it.
        float cx = static_cast<float>(x) / cell;
        float cy = static_cast<float>(y) / cell;
        int cellX = static_cast<int>(cx), cellY = static_cast<int>(cy);
        // The next seed keeps the grit of the first few pixels from repeating the window picks,
        // which use equally small coordinates.
        float grit = texture_noise::random01(x, y, kFacadeSeed + 1);
        picture.setPixel(x, y,
                         facadeCell(cx - static_cast<float>(cellX), cy - static_cast<float>(cellY),
                                    cellX, cellY, grit));
      }
    }
  });
  texture->apply();
  return texture;
}

std::shared_ptr<Texture> makeTreeTexture(int width, int height) {
  auto texture = std::make_shared<Texture>(width, height, [width, height](Texture& picture) {
    // The crown is a few overlapping blobs with ragged edges; light falls from the upper left.
    struct Blob {
      float x, y, radius;
    };
    constexpr Blob kBlobs[] = {{0.5f, 0.62f, 0.3f},  {0.32f, 0.5f, 0.2f}, {0.68f, 0.52f, 0.21f},
                               {0.42f, 0.78f, 0.2f}, {0.6f, 0.8f, 0.18f}, {0.5f, 0.42f, 0.18f}};
    // At the default 128 by 256 the factor on `dy` below comes to 1, so a blob of radius 0.3
    // reaches about 38 pixels sideways and 77 up, before the ragged edge adds to it.
    const float aspect = static_cast<float>(height) / static_cast<float>(width);
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(width);
        float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(height);
        float ragged = texture_noise::tiling(u, v, 16, kTreeSeed) * 0.07f;
        float inside = 0;
        for (const Blob& blob : kBlobs) {
          float dx = u - blob.x, dy = (v - blob.y) * aspect * 0.5f;
          // 1 at the blob's centre, 0 at its edge and negative beyond. As `inside` starts at 0, it
          // ends above 0 only where at least one blob covers the pixel.
          float reach = 1.0f - std::sqrt(dx * dx + dy * dy) / (blob.radius + ragged);
          inside = std::max(inside, reach);
        }
        float leaves = texture_noise::random01(x, y, kTreeSeed + 1);
        if (inside > 0) {
          // Brighter towards the top, the left and the middle of a blob: about 1.08 at the centre
          // of the first blob, before the leaf noise varies it by up to 15 percent either way.
          float lit = 0.7f + 0.35f * (v - 0.4f) + 0.3f * (0.5f - u) * 0.5f + inside * 0.3f;
          picture.setPixel(x, y, scaled(kLeafColor, lit * (0.85f + leaves * 0.3f)));
          continue;
        }
        // Reached only outside the crown, so leaves cover the trunk. Its half-width grows from
        // 0.035 at the top to 0.0485 at the foot.
        bool trunk = v < 0.45f && std::fabs(u - 0.5f) < 0.035f + 0.03f * (0.45f - v);
        picture.setPixel(x, y, trunk ? scaled(kBarkColor, 0.9f + leaves * 0.2f) : Color::clear());
      }
    }
  });
  // The trunk runs to the bottom edge; with repeat, filtering there would blend it with the clear
  // top row.
  texture->setWrapMode(WrapMode::clamp);
  texture->apply();
  return texture;
}

std::shared_ptr<Texture> makeWireFenceTexture(int size) {
  auto texture = std::make_shared<Texture>(size, size, [size](Texture& picture) {
    // Measured in pixels, so a wire covers three pixels along a row at any size that has room for
    // it: at 32 the limit is 0.05, which passes offsets of 0 and 1 pixel but not 2.
    const float wire = 1.6f / static_cast<float>(size);
    for (int y = 0; y < size; ++y) {
      for (int x = 0; x < size; ++x) {
        float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(size);
        float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(size);
        // Two diagonals through the square make one diamond that meets its neighbours.
        float a = std::fabs(u - v), b = std::fabs(u + v - 1.0f);
        bool onWire = a < wire || b < wire || a > 1.0f - wire;
        picture.setPixel(x, y, onWire ? kWireColor : Color::clear());
      }
    }
  });
  texture->apply();
  return texture;
}

std::shared_ptr<Texture> makeWaterNormalTexture(int size) {
  auto texture = std::make_shared<Texture>(size, size, [size](Texture& picture) {
    auto height = [size](int x, int y) {
      // Neighbours of edge pixels fall outside the picture. Adding `size` after the first
      // remainder handles negatives: -1 at size 128 becomes 127, so slopes match across the seam.
      float u = static_cast<float>((x % size + size) % size) / static_cast<float>(size);
      float v = static_cast<float>((y % size + size) % size) / static_cast<float>(size);
      return texture_noise::tiling(u, v, 4, kWaterSeed) * 0.5f +
             texture_noise::tiling(u, v, 8, kWaterSeed + 1) * 0.3f +
             texture_noise::tiling(u, v, 16, kWaterSeed + 2) * 0.2f;
    };
    for (int y = 0; y < size; ++y) {
      for (int x = 0; x < size; ++x) {
        // The difference spans two pixels and shrinks as the picture grows finer; multiplying by
        // `size` keeps the ripples about equally steep at any resolution.
        float slopeX = (height(x + 1, y) - height(x - 1, y)) * static_cast<float>(size) / 32.0f;
        float slopeY = (height(x, y + 1) - height(x, y - 1)) * static_cast<float>(size) / 32.0f;
        // The normal leans away from the uphill side, hence the minus. A slope of about 0.45
        // already reaches the end of the range, and steeper ones are clamped.
        picture.setPixel(x, y,
                         {mathf::clamp01(0.5f - slopeX * kRippleSteepness * 0.5f),
                          mathf::clamp01(0.5f - slopeY * kRippleSteepness * 0.5f), 1.0f, 1.0f});
      }
    }
  });
  texture->setFilterMode(FilterMode::bilinear);
  texture->apply();
  return texture;
}

}  // namespace platform
