/*
 * Paints car-park surfaces pixel by pixel from seeded noise and simple distance formulas. Each
 * maker gives its Texture a size and a painting callback, then sets how it is sampled, calls apply
 * and returns it. The callbacks capture the dimensions by value, so they can still run after the
 * maker has returned. What they paint depends on pixel position, size and fixed seeds, with no
 * state carried from one pixel to the next.
 */
#include "platform/render/procedural_textures.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/render/texture_noise.h"

namespace platform {
namespace {

// Textures with several noise layers add 1, 2 or 3 to their seed, so keep these bases further
// apart than that, or two layers would share a pattern.
constexpr std::uint32_t kAsphaltSeed = 1234u;
constexpr std::uint32_t kPaintSeed = 777u;
constexpr std::uint32_t kSpotSeed = 4321u;
constexpr std::uint32_t kGroundSeed = 2468u;
constexpr std::uint32_t kConcreteSeed = 1357u;
constexpr float kContactShadowDarkness = 0.6f;

constexpr Color kAsphaltColor{0.27f, 0.27f, 0.28f, 1.0f};
constexpr Color kPaintColor{0.93f, 0.93f, 0.9f, 1.0f};
constexpr Color kSpotFrameColor{1.0f, 0.84f, 0.12f, 1.0f};
constexpr Color kSpotFloorColor{0.35f, 0.9f, 0.4f, 0.28f};
constexpr Color kConcreteColor{0.74f, 0.72f, 0.68f, 1.0f};

// Alpha is left alone, so making a colour lighter or darker does not change its opacity. Nothing
// is clamped here.
Color scaled(Color c, float factor) {
  return {c.r * factor, c.g * factor, c.b * factor, c.a};
}

}  // namespace

std::shared_ptr<Texture> makeAsphaltTexture(int size) {
  auto texture = std::make_shared<Texture>(size, size, [size](Texture& picture) {
    for (int y = 0; y < size; ++y) {
      for (int x = 0; x < size; ++x) {
        // Dividing by size, not size - 1, keeps u below 1: at size 256 the last column lies at
        // 255/256 and the next repeat's first column takes the place of 1, so no column is doubled
        // at the seam.
        float u = static_cast<float>(x) / static_cast<float>(size);
        float v = static_cast<float>(y) / static_cast<float>(size);
        // The weights add up to 1, so mixing broad and finer patches keeps the range of a single
        // layer.
        float patches = texture_noise::tiling(u, v, 4, kAsphaltSeed) * 0.6f +
                        texture_noise::tiling(u, v, 16, kAsphaltSeed + 1) * 0.4f;
        float grit = texture_noise::random01(x, y, kAsphaltSeed + 2);
        // Grit is centred on zero so that it roughens the surface without shifting its average. A
        // pixel with grit 0.99 gains 0.49 × 0.22, about 0.11, here and a further 0.35 below as a
        // stone.
        float brightness = 0.85f + patches * 0.25f + (grit - 0.5f) * 0.22f;
        // A few light stones in the mix.
        if (grit > 0.985f) {
          brightness += 0.35f;
        }
        picture.setPixel(x, y, scaled(kAsphaltColor, brightness));
      }
    }
  });
  // Ground fills most of the screen: one mip level a lookup halves its texture cost.
  texture->setFilterMode(FilterMode::bilinear);
  texture->apply();
  return texture;
}

std::shared_ptr<Texture> makePaintedLineTexture(int width, int height) {
  auto texture = std::make_shared<Texture>(width, height, [width, height](Texture& picture) {
    const float halfStripe = 0.38f;
    const float edge = 0.08f;
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        // Distance of the pixel's centre from the middle of the stripe, as a share of the width: 0
        // in the middle, nearly 0.5 at either side.
        float across = std::fabs((static_cast<float>(x) + 0.5f) / static_cast<float>(width) - 0.5f);
        // Full paint up to 0.38 from the middle, fading to none at 0.46. At width 32, column 4
        // (0.359) is fully covered, column 2 (0.422) about 0.48 and column 0 (0.484) clear.
        float coverage = mathf::clamp01((halfStripe + edge - across) / edge);
        float v = static_cast<float>(y) / static_cast<float>(height);
        float wear = texture_noise::tiling(static_cast<float>(x) / static_cast<float>(width), v, 8,
                                           kPaintSeed);
        // Wear of 0.5 or more leaves the paint whole; below that it thins, down to 0.75 of the
        // coverage at wear 0.
        float alpha = coverage * mathf::clamp01(0.75f + wear * 0.5f);
        // The colour stays that of the paint even where alpha is 0, so filtering across the
        // stripe's edge brings in no dark fringe.
        Color paint = kPaintColor;
        paint.a = alpha;
        picture.setPixel(x, y, paint);
      }
    }
  });
  texture->setWrapMode(WrapMode::repeat);
  texture->apply();
  return texture;
}

std::shared_ptr<Texture> makeParkingSpotTexture(int width, int height) {
  auto texture = std::make_shared<Texture>(width, height, [width, height](Texture& picture) {
    // Taken from the width alone and used on all four sides, so the frame is equally thick in
    // pixels all round: 17.92 at width 256, which makes 18 pixels (0 to 17).
    const float frame = 0.07f * static_cast<float>(width);
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        float fromEdge = std::min({static_cast<float>(x), static_cast<float>(width - 1 - x),
                                   static_cast<float>(y), static_cast<float>(height - 1 - y)});
        float wear = texture_noise::random01(x, y, kSpotSeed);
        if (fromEdge < frame) {
          Color paint = scaled(kSpotFrameColor, 0.92f + wear * 0.08f);
          paint.a = 1.0f;
          picture.setPixel(x, y, paint);
        } else {
          // Diagonal hatching over the floor of the bay.
          float stripe = std::fmod(static_cast<float>(x + y), 48.0f);
          Color floor = kSpotFloorColor;
          // x + y is constant along a diagonal, so each 48-pixel period starts with a 10-pixel
          // band: a sum of 50 leaves 2 and is hatched, 60 leaves 12 and is plain. Hatching raises
          // alpha from 0.28 to about 0.5.
          if (stripe < 10.0f) {
            floor.a *= 1.8f;
          }
          picture.setPixel(x, y, floor);
        }
      }
    }
  });
  texture->setWrapMode(WrapMode::clamp);
  texture->apply();
  return texture;
}

std::shared_ptr<Texture> makeGroundDetailTexture(int size) {
  auto texture = std::make_shared<Texture>(size, size, [size](Texture& picture) {
    for (int y = 0; y < size; ++y) {
      for (int x = 0; x < size; ++x) {
        float u = static_cast<float>(x) / static_cast<float>(size);
        float v = static_cast<float>(y) / static_cast<float>(size);
        float clumps = texture_noise::tiling(u, v, 6, kGroundSeed) * 0.5f +
                       texture_noise::tiling(u, v, 24, kGroundSeed + 1) * 0.3f +
                       texture_noise::tiling(u, v, 64, kGroundSeed + 2) * 0.2f;
        float speck = texture_noise::random01(x, y, kGroundSeed + 3);
        float brightness = 0.78f + clumps * 0.26f + (speck - 0.5f) * 0.1f;
        // Equal channels carry brightness only, so the detail adds no hue of its own.
        picture.setPixel(x, y, {brightness, brightness, brightness, 1.0f});
      }
    }
  });
  texture->setFilterMode(FilterMode::bilinear);
  // Ground seen at a grazing angle is squeezed in one direction; anisotropic filtering keeps
  // detail there that plain mipmapping would blur.
  texture->setAnisoLevel(4);
  texture->apply();
  return texture;
}

std::shared_ptr<Texture> makeConcreteTexture(int size) {
  auto texture = std::make_shared<Texture>(size, size, [size](Texture& picture) {
    for (int y = 0; y < size; ++y) {
      for (int x = 0; x < size; ++x) {
        float u = static_cast<float>(x) / static_cast<float>(size);
        float v = static_cast<float>(y) / static_cast<float>(size);
        float stains = texture_noise::tiling(u, v, 5, kConcreteSeed) * 0.6f +
                       texture_noise::tiling(u, v, 20, kConcreteSeed + 1) * 0.4f;
        float grit = texture_noise::random01(x, y, kConcreteSeed + 2);
        // Rain and tyres darken the foot of a wall; each pour leaves a faint line.
        float foot = 1.0f - 0.22f * mathf::clamp01(1.0f - v * 3.0f);
        // Four lines to the height, each 0.03 / 4 of it: at size 256 that is two rows, since row 1
        // gives 0.016 and row 2 already 0.031.
        float pour = std::fmod(v * 4.0f, 1.0f) < 0.03f ? 0.9f : 1.0f;
        float brightness = (0.86f + stains * 0.2f + (grit - 0.5f) * 0.08f) * foot * pour;
        picture.setPixel(x, y, scaled(kConcreteColor, brightness));
      }
    }
  });
  texture->apply();
  return texture;
}

std::shared_ptr<Texture> makeContactShadowTexture(int size) {
  auto texture = std::make_shared<Texture>(size, size, [size](Texture& picture) {
    for (int y = 0; y < size; ++y) {
      for (int x = 0; x < size; ++x) {
        // Distance from the middle, 1 at the texture's edges, so a stretched quad gives a
        // rounded oblong under a car.
        float dx = (static_cast<float>(x) + 0.5f) / static_cast<float>(size) * 2 - 1;
        float dy = (static_cast<float>(y) + 0.5f) / static_cast<float>(size) * 2 - 1;
        // The fourth powers make the outline squarer than a circle. At dx = dy = 0.8 the reach is
        // about 0.95, still inside, where the ordinary distance of 1.13 would be outside.
        float reach =
            std::pow(std::pow(std::fabs(dx), 4.0f) + std::pow(std::fabs(dy), 4.0f), 0.25f);
        float shade = mathf::clamp01(1.0f - reach);
        // A smoothstep curve, level at both ends, so neither the rim nor the middle shows a
        // crease. Half shade gives alpha 0.3, full shade 0.6.
        picture.setPixel(x, y, {0, 0, 0, kContactShadowDarkness * shade * shade * (3 - 2 * shade)});
      }
    }
  });
  // The outermost pixels are almost clear; clamping repeats them past the edge instead of wrapping
  // round.
  texture->setWrapMode(WrapMode::clamp);
  texture->apply();
  return texture;
}

}  // namespace platform
