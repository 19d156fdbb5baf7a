/*
 * Paints small scenes from distance shapes and registers them as sprites. A course function
 * supplies two sky colours and an ordered list of layers; `paint` evaluates those layers at each
 * pixel centre and blends them in list order. Registration hands over a callback that holds the
 * size and the course function, so the layer list is built when the pixels are asked for. Shape
 * functions return a value that is negative inside, which the coverage formula in `paint` relies
 * on.
 */
#include "game/promotion/promotion_pictures.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/asset.h"
#include "platform/core/math.h"
#include "platform/ui/distance_shapes.h"
#include "platform/ui/sprite.h"

namespace game::promotion_pictures {
namespace {

using platform::Color;
using platform::Vec2;
using namespace platform::shapes;

// A 512 by 256 poster spans x from -2 to 2 and a square icon from -1 to 1, so shapes placed beyond
// 1 are cropped or lost on icons.
constexpr int kPosterWidth = 512;
constexpr int kPosterHeight = 256;
constexpr int kIconSize = 192;

// A picture is painted back to front: a sky from its bottom colour to its top colour, then
// shapes. Shapes live in a space where the picture's height spans -1..1 and its width
// -aspect..aspect, so the same course fits a poster and an icon.
struct Layer {
  // Distance to the shape's edge in units of half the picture height: negative inside, positive
  // outside.
  float (*shape)(Vec2 p);
  Color color;
};

struct Course {
  Color skyBottom;
  Color skyTop;
  std::vector<Layer> layers;
};

float carBody(Vec2 p) {
  float body = roundedBox(p, {0, -0.52f}, {0.5f, 0.13f}, 0.08f);
  return unite(body, roundedBox(p, {-0.04f, -0.34f}, {0.28f, 0.12f}, 0.08f));
}
float carWindows(Vec2 p) {
  return unite(roundedBox(p, {-0.16f, -0.33f}, {0.11f, 0.07f}, 0.03f),
               roundedBox(p, {0.09f, -0.33f}, {0.1f, 0.07f}, 0.03f));
}
float carWheels(Vec2 p) {
  return unite(circle(p, {-0.3f, -0.66f}, 0.12f), circle(p, {0.3f, -0.66f}, 0.12f));
}
float parkingLines(Vec2 p) {
  float left = roundedBox(p, {-0.68f, -0.82f}, {0.035f, 0.1f}, 0.02f);
  return unite(left, roundedBox(p, {0.68f, -0.82f}, {0.035f, 0.1f}, 0.02f));
}
float ground(Vec2 p) {
  // Negative below y = -0.7, so everything under that line is filled.
  return p.y + 0.7f;
}

float sea(Vec2 p) {
  // Measures height over a wavy line, which is close to the true distance but not equal to it. The
  // surface swings between y = -0.3 and y = -0.2.
  return p.y + 0.25f + 0.05f * std::sin(p.x * 9.0f);
}
float containers(Vec2 p) {
  float stack = roundedBox(p, {-1.25f, -0.15f}, {0.3f, 0.16f}, 0.02f);
  stack = unite(stack, roundedBox(p, {1.2f, -0.2f}, {0.35f, 0.14f}, 0.02f));
  return unite(stack, roundedBox(p, {1.15f, 0.1f}, {0.25f, 0.14f}, 0.02f));
}
float crane(Vec2 p) {
  float mast = capsule(p, {-0.85f, -0.3f}, {-0.85f, 0.75f}, 0.04f);
  float jib = capsule(p, {-1.2f, 0.72f}, {-0.2f, 0.72f}, 0.035f);
  return unite(unite(mast, jib), capsule(p, {-0.3f, 0.72f}, {-0.3f, 0.35f}, 0.012f));
}
float gull(Vec2 p) {
  float left = capsule(p, {0.35f, 0.6f}, {0.45f, 0.66f}, 0.015f);
  return unite(left, capsule(p, {0.45f, 0.66f}, {0.55f, 0.6f}, 0.015f));
}

float desertSun(Vec2 p) {
  return circle(p, {0.9f, 0.45f}, 0.28f);
}
float dunes(Vec2 p) {
  // The centres lie below the picture, so only the tops of the circles show: they peak at -1.6 +
  // 1.4 = -0.2 and -1.8 + 1.5 = -0.3.
  return unite(circle(p, {-1.0f, -1.6f}, 1.4f), circle(p, {1.1f, -1.8f}, 1.5f));
}
float cactus(Vec2 p) {
  float trunk = capsule(p, {-1.0f, -0.35f}, {-1.0f, 0.3f}, 0.08f);
  trunk = unite(trunk, capsule(p, {-1.0f, -0.05f}, {-1.18f, 0.05f}, 0.05f));
  trunk = unite(trunk, capsule(p, {-1.18f, 0.05f}, {-1.18f, 0.2f}, 0.05f));
  return unite(trunk, capsule(p, {-1.0f, 0.1f}, {-0.84f, 0.2f}, 0.05f));
}

float moon(Vec2 p) {
  // The second circle is smaller and shifted up and to the right, so cutting it away leaves a
  // crescent on the lower left.
  return cut(circle(p, {1.1f, 0.6f}, 0.2f), circle(p, {1.19f, 0.67f}, 0.17f));
}
float skyline(Vec2 p) {
  float towers = roundedBox(p, {-1.4f, -0.1f}, {0.2f, 0.6f}, 0.01f);
  towers = unite(towers, roundedBox(p, {-0.95f, 0.05f}, {0.18f, 0.75f}, 0.01f));
  towers = unite(towers, roundedBox(p, {-0.5f, -0.2f}, {0.2f, 0.5f}, 0.01f));
  towers = unite(towers, roundedBox(p, {0.55f, -0.05f}, {0.22f, 0.65f}, 0.01f));
  return unite(towers, roundedBox(p, {1.35f, -0.25f}, {0.25f, 0.45f}, 0.01f));
}
float windows(Vec2 p) {
  // Starts far outside any shape, so the first box united with it simply replaces it.
  float lit = 1e9f;
  // These columns are plain numbers, not derived from `skyline`: moving a tower there means moving
  // its windows here.
  for (float x : {-1.45f, -1.35f, -1.0f, -0.9f, 0.5f, 0.62f, 1.3f}) {
    for (float y : {0.3f, 0.1f, -0.1f}) {
      lit = unite(lit, roundedBox(p, {x, y}, {0.03f, 0.05f}, 0.005f));
    }
  }
  return lit;
}

float mountains(Vec2 p) {
  float left = polygon(p, {{-2.1f, -0.6f}, {-0.9f, 0.8f}, {0.2f, -0.6f}});
  return unite(left, polygon(p, {{-0.3f, -0.6f}, {0.9f, 0.6f}, {2.1f, -0.6f}}));
}
float snowCaps(Vec2 p) {
  // Each cap shares its peak with a mountain above, and its lower corners follow the slopes. On
  // the left, 1.2 across for 1.4 of height puts the edge 0.3 out at 0.35 below the peak, at x =
  // -1.2. Change both functions together.
  float left = polygon(p, {{-1.2f, 0.45f}, {-0.9f, 0.8f}, {-0.6f, 0.45f}});
  return unite(left, polygon(p, {{0.65f, 0.35f}, {0.9f, 0.6f}, {1.15f, 0.35f}}));
}
float pines(Vec2 p) {
  float trees = polygon(p, {{-1.5f, -0.55f}, {-1.32f, 0.0f}, {-1.14f, -0.55f}});
  return unite(trees, polygon(p, {{1.15f, -0.55f}, {1.32f, -0.05f}, {1.49f, -0.55f}}));
}

const Color kCarRed{0.86f, 0.16f, 0.14f, 1};
const Color kGlass{0.72f, 0.88f, 0.98f, 1};
const Color kTyre{0.1f, 0.1f, 0.12f, 1};
const Color kLines{1, 1, 1, 0.9f};
const Color kAsphalt{0.26f, 0.27f, 0.3f, 1};

// The order of the appended layers matters: later ones cover earlier ones, so the ground hides the
// foot of the scenery, and windows and wheels come after the body they sit on. The list is taken
// by value, so the caller's own copy is not changed.
std::vector<Layer> withCar(std::vector<Layer> scenery, Color carColor = kCarRed) {
  scenery.push_back({ground, kAsphalt});
  scenery.push_back({parkingLines, kLines});
  scenery.push_back({carBody, carColor});
  scenery.push_back({carWindows, kGlass});
  scenery.push_back({carWheels, kTyre});
  return scenery;
}

Course harbour() {
  return {{0.55f, 0.8f, 0.95f, 1},
          {0.2f, 0.5f, 0.85f, 1},
          withCar({{sea, {0.08f, 0.3f, 0.55f, 1}},
                   {containers, {0.93f, 0.5f, 0.12f, 1}},
                   {crane, {0.95f, 0.8f, 0.15f, 1}},
                   {gull, {1, 1, 1, 1}}})};
}
Course desertRun() {
  return {{0.99f, 0.82f, 0.45f, 1},
          {0.95f, 0.52f, 0.22f, 1},
          withCar({{desertSun, {1, 0.95f, 0.7f, 1}},
                   {dunes, {0.86f, 0.6f, 0.3f, 1}},
                   {cactus, {0.2f, 0.5f, 0.25f, 1}}},
                  {0.15f, 0.35f, 0.8f, 1})};
}
Course nightCity() {
  return {{0.2f, 0.12f, 0.35f, 1},
          {0.04f, 0.05f, 0.15f, 1},
          withCar({{moon, {0.98f, 0.95f, 0.8f, 1}},
                   {skyline, {0.1f, 0.1f, 0.2f, 1}},
                   {windows, {1, 0.85f, 0.35f, 1}}},
                  {0.95f, 0.75f, 0.1f, 1})};
}
Course snowbound() {
  return {{0.93f, 0.96f, 1, 1},
          {0.55f, 0.72f, 0.92f, 1},
          withCar({{mountains, {0.45f, 0.55f, 0.7f, 1}},
                   {snowCaps, {1, 1, 1, 1}},
                   {pines, {0.12f, 0.38f, 0.28f, 1}}})};
}

// Paints `over` on an opaque picture, as much as its own alpha and `amount` let it cover.
Color mix(Color under, Color over, float amount) {
  // A parking line has alpha 0.9, so at full coverage it takes red from 0.26 on asphalt to 0.26 +
  // 0.9 * 0.74 = 0.926.
  Color mixed = Color::lerp(under, over, over.a * amount);
  // The blend also mixes alpha, which would drop to 0.91 in that case; the picture has to stay
  // opaque for the next layer.
  mixed.a = 1;
  return mixed;
}

std::uint8_t byte(float channel) {
  // Clamps before scaling so that the cast cannot wrap: 0.5 becomes 127.5 and rounds to 128, and
  // 1.2 ends as 255.
  return static_cast<std::uint8_t>(std::lround(platform::mathf::clamp01(channel) * 255.0f));
}

void paint(platform::SpritePixels& pixels, int width, int height, const Course& course) {
  pixels.width = width;
  pixels.height = height;
  pixels.channels = 4;
  pixels.data.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4, 0);
  float halfHeight = static_cast<float>(height) * 0.5f;
  for (int row = 0; row < height; ++row) {
    // Samples at the pixel's centre. With a height of 256, row 0 gives 0.5 / 128 - 1 = -0.996 and
    // row 255 gives 0.996, so rows run from the bottom of the scene upwards.
    float y = (static_cast<float>(row) + 0.5f) / halfHeight - 1.0f;
    for (int column = 0; column < width; ++column) {
      // Dividing x by half the height, not half the width, keeps circles round in a wide poster:
      // column 0 of 512 gives -255.5 / 128 = -1.996.
      Vec2 p{(static_cast<float>(column) + 0.5f - static_cast<float>(width) * 0.5f) / halfHeight,
             y};
      Color color = mix(course.skyBottom, course.skyTop, (y + 1.0f) * 0.5f);
      for (const Layer& layer : course.layers) {
        // One pixel of soft edge keeps the shapes smooth at the picture's own size.
        float coverage = std::clamp(0.5f - layer.shape(p) * halfHeight, 0.0f, 1.0f);
        // Multiplying by `halfHeight` turned the distance into pixels: half a pixel inside covers
        // fully, the edge itself covers 0.5, and half a pixel outside leaves the colour below as
        // it is.
        color = mix(color, layer.color, coverage);
      }
      // Four bytes per pixel, row after row: row 1, column 2 of a 192 wide icon starts at (192 +
      // 2) * 4 = 776.
      std::size_t at = (static_cast<std::size_t>(row) * static_cast<std::size_t>(width) +
                        static_cast<std::size_t>(column)) *
                       4;
      pixels.data[at] = byte(color.r);
      pixels.data[at + 1] = byte(color.g);
      pixels.data[at + 2] = byte(color.b);
      pixels.data[at + 3] = 255;
    }
  }
}

void add(std::string_view name, int width, int height, Course (*course)()) {
  // The callback captures two numbers and a plain function pointer by value, so it stays valid
  // after this function returns.
  auto sprite = std::make_shared<platform::Sprite>(
      platform::SpriteShading::picture, [width, height, course](platform::SpritePixels& pixels) {
        paint(pixels, width, height, course());
      });
  sprite->setName(std::string(name));
  platform::AssetLibrary::add(std::string(platform::Sprite::kAssetKind), std::move(sprite));
}

}  // namespace

void registerPromotionPictures() {
  // The initialiser of a local static runs once, so repeated calls add nothing more. A poster and
  // its icon share one course function and differ only in name and size.
  static const bool registered = [] {
    add(kHarbourPoster, kPosterWidth, kPosterHeight, harbour);
    add(kDesertPoster, kPosterWidth, kPosterHeight, desertRun);
    add(kNightCityPoster, kPosterWidth, kPosterHeight, nightCity);
    add(kSnowboundPoster, kPosterWidth, kPosterHeight, snowbound);
    add(kHarbourIcon, kIconSize, kIconSize, harbour);
    add(kDesertIcon, kIconSize, kIconSize, desertRun);
    add(kNightCityIcon, kIconSize, kIconSize, nightCity);
    add(kSnowboundIcon, kIconSize, kIconSize, snowbound);
    return true;
  }();
  (void)registered;
}

}  // namespace game::promotion_pictures
