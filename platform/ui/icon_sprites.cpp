#include "platform/ui/icon_sprites.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "platform/core/asset.h"
#include "platform/ui/distance_shapes.h"
#include "platform/ui/sprite.h"

namespace platform {
namespace {

using namespace shapes;

// Picture size of a square icon, and how many of its pixels the distance ramp spans on each
// side of an edge: enough to shrink an icon eightfold and still find the edge.
constexpr int kIconPixels = 128;
constexpr float kSpreadPixels = 8;
constexpr int kPanelPixels = 64;
constexpr float kPanelCornerPixels = 20;
constexpr float kPanelBorderPixels = 24;
constexpr float kBannerBorderPixels = 40;
constexpr float kBannerEdgePixels = 8;
constexpr int kLockedTileHeight = 102;

// A shape in unit space: the picture's longer side spans -1..1, y up.
using Shape = float (*)(Vec2 p);

float steeringWheel(Vec2 p) {
  float wheel = ring(p, {0, 0}, 0.76f, 0.2f);
  wheel = unite(wheel, circle(p, {0, 0}, 0.2f));
  wheel = unite(wheel, capsule(p, {-0.76f, 0.02f}, {0, 0.02f}, 0.075f));
  wheel = unite(wheel, capsule(p, {0.76f, 0.02f}, {0, 0.02f}, 0.075f));
  wheel = unite(wheel, capsule(p, {0, -0.76f}, {0, 0}, 0.09f));
  // A grip mark at the top shows how far the wheel has turned.
  return cut(wheel, circle(p, {0, 0.76f}, 0.045f));
}

float acceleratorPedal(Vec2 p) {
  float pedal = roundedBox(p, {0, 0}, {0.4f, 0.85f}, 0.14f);
  for (int i = 0; i < 5; ++i) {
    pedal = cut(pedal,
                roundedBox(p, {0, -0.52f + 0.26f * static_cast<float>(i)}, {0.26f, 0.04f}, 0.04f));
  }
  return pedal;
}

float brakePedal(Vec2 p) {
  float pedal = roundedBox(p, {0, 0}, {0.82f, 0.5f}, 0.16f);
  for (int i = 0; i < 3; ++i) {
    pedal = cut(
        pedal, roundedBox(p, {0, -0.24f + 0.24f * static_cast<float>(i)}, {0.62f, 0.045f}, 0.045f));
  }
  return pedal;
}

float arrowRight(Vec2 p) {
  float shaft = roundedBox(p, {-0.38f, 0}, {0.42f, 0.2f}, 0.06f);
  float head = polygon(p, {{0.02f, 0.66f}, {0.78f, 0}, {0.02f, -0.66f}}) - 0.06f;
  return unite(shaft, head);
}

float arrowLeft(Vec2 p) {
  return arrowRight({-p.x, p.y});
}

float filledStar(Vec2 p) {
  return star(p, {0, -0.06f}, 5, 0.84f, 0.37f) - 0.03f;
}

// The place of a star not yet earned: the star's rim.
float starOutline(Vec2 p) {
  float outer = filledStar(p);
  return cut(outer, outer + 0.16f);
}

float gearSlot(Vec2 p) {
  return capsule(p, {0, -0.62f}, {0, 0.62f}, 0.28f);
}

float gearKnob(Vec2 p) {
  return unite(cut(circle(p, {0, 0}, 0.84f), circle(p, {0, 0}, 0.64f)), circle(p, {0, 0}, 0.46f));
}

float pause(Vec2 p) {
  return unite(roundedBox(p, {-0.3f, 0}, {0.17f, 0.7f}, 0.08f),
               roundedBox(p, {0.3f, 0}, {0.17f, 0.7f}, 0.08f));
}

float play(Vec2 p) {
  return polygon(p, {{-0.42f, 0.68f}, {0.68f, 0}, {-0.42f, -0.68f}}) - 0.1f;
}

float camera(Vec2 p) {
  float body = roundedBox(p, {0, -0.12f}, {0.85f, 0.55f}, 0.15f);
  body = unite(body, roundedBox(p, {-0.28f, 0.46f}, {0.28f, 0.16f}, 0.06f));
  body = cut(body, circle(p, {0, -0.12f}, 0.38f));
  return unite(body, circle(p, {0, -0.12f}, 0.24f));
}

// A ring three quarters round with an arrow head at its top end, pointing clockwise.
float circularArrow(Vec2 p) {
  float arc = cut(ring(p, {0, 0}, 0.58f, 0.2f), roundedBox(p, {0.5f, 0.5f}, {0.5f, 0.5f}, 0));
  float head = polygon(p, {{0.0f, 0.95f}, {0.42f, 0.58f}, {0.0f, 0.21f}});
  return unite(arc, head);
}

// Swinging the view back behind the car: a small camera inside the turning arrow, so it reads
// as a camera control and not as a restart.
float cameraReset(Vec2 p) {
  constexpr float kCameraScale = 0.42f;
  float arrow = circularArrow(p);
  Vec2 inner{p.x / kCameraScale, p.y / kCameraScale};
  return unite(arrow, camera(inner) * kCameraScale);
}

// The left and right steering buttons as a pair.
float steeringButtons(Vec2 p) {
  float left = polygon(p, {{-0.08f, 0.56f}, {-0.8f, 0}, {-0.08f, -0.56f}}) - 0.06f;
  float right = polygon(p, {{0.08f, 0.56f}, {0.8f, 0}, {0.08f, -0.56f}}) - 0.06f;
  return unite(left, right);
}

// A car seen from above, nose up: the body, its windscreen and rear window cut out.
float carFromAbove(Vec2 p) {
  float body = roundedBox(p, {0, 0}, {0.42f, 0.86f}, 0.22f);
  body = cut(body, roundedBox(p, {0, 0.28f}, {0.3f, 0.12f}, 0.06f));
  return cut(body, roundedBox(p, {0, -0.5f}, {0.3f, 0.08f}, 0.05f));
}

// Three steps of a parking-sensor bar, far (bottom) to near (top), placed so that a bar filled
// from the bottom to 0.3, 0.6 or all of its height lights one, two or three whole steps. The
// picture is four times as tall as wide.
float sensorSteps(Vec2 p) {
  constexpr float kHalfWidth = 0.2f;
  constexpr float kCorner = 0.06f;
  // Bottom and top of each step as fractions of the height.
  constexpr float kSteps[3][2] = {{0.03f, 0.27f}, {0.34f, 0.57f}, {0.64f, 0.97f}};
  float shape = 1;
  for (const auto& step : kSteps) {
    float bottom = -1 + 2 * step[0];
    float top = -1 + 2 * step[1];
    float half = (top - bottom) * 0.5f;
    shape = unite(shape, roundedBox(p, {0, bottom + half}, {kHalfWidth - kCorner, half}, kCorner));
  }
  return shape;
}

float letterR(Vec2 p) {
  constexpr float kStroke = 0.11f;
  float r = capsule(p, {-0.42f, -0.75f}, {-0.42f, 0.75f}, kStroke);
  r = unite(r, capsule(p, {-0.42f, 0.75f}, {0.06f, 0.75f}, kStroke));
  r = unite(r, capsule(p, {-0.42f, 0.0f}, {0.06f, 0.0f}, kStroke));
  r = unite(r, intersect(ring(p, {0.06f, 0.375f}, 0.375f, kStroke * 2), 0.06f - p.x));
  return unite(r, capsule(p, {0.0f, 0.0f}, {0.48f, -0.75f}, kStroke));
}

float reverseArrow(Vec2 p) {
  float bend = intersect(ring(p, {0, 0.1f}, 0.45f, 0.22f), 0.1f - p.y);
  float arrow = unite(bend, capsule(p, {-0.45f, 0.1f}, {-0.45f, -0.6f}, 0.11f));
  arrow = unite(arrow, capsule(p, {0.45f, 0.1f}, {0.45f, -0.2f}, 0.11f));
  return unite(arrow, polygon(p, {{0.12f, -0.18f}, {0.78f, -0.18f}, {0.45f, -0.78f}}));
}

float closeCross(Vec2 p) {
  return unite(capsule(p, {-0.6f, -0.6f}, {0.6f, 0.6f}, 0.14f),
               capsule(p, {-0.6f, 0.6f}, {0.6f, -0.6f}, 0.14f));
}

float caution(Vec2 p) {
  float sign = polygon(p, {{0, 0.78f}, {0.82f, -0.68f}, {-0.82f, -0.68f}}) - 0.06f;
  sign = cut(sign, capsule(p, {0, 0.32f}, {0, -0.18f}, 0.085f));
  return cut(sign, circle(p, {0, -0.44f}, 0.1f));
}

float tilt(Vec2 p) {
  Vec2 q = turned(p, {0, 0}, -20);
  float phone = std::fabs(roundedBox(q, {0, 0}, {0.4f, 0.74f}, 0.12f)) - 0.055f;
  return unite(phone, circle(q, {0, -0.56f}, 0.07f));
}

float home(Vec2 p) {
  float house = polygon(p, {{0, 0.86f}, {0.86f, 0.06f}, {-0.86f, 0.06f}});
  house = unite(house, roundedBox(p, {0, -0.36f}, {0.56f, 0.46f}, 0.04f));
  return cut(house, roundedBox(p, {0, -0.56f}, {0.15f, 0.26f}, 0.04f));
}

float next(Vec2 p) {
  float first = polygon(p, {{-0.78f, 0.62f}, {-0.02f, 0}, {-0.78f, -0.62f}});
  float second = polygon(p, {{0.02f, 0.62f}, {0.78f, 0}, {0.02f, -0.62f}});
  return unite(first, second) - 0.04f;
}

float clock(Vec2 p) {
  float face = ring(p, {0, 0}, 0.74f, 0.14f);
  face = unite(face, capsule(p, {0, 0}, {0, 0.48f}, 0.07f));
  return unite(face, capsule(p, {0, 0}, {0.34f, 0}, 0.07f));
}

float filledCircle(Vec2 p) {
  return circle(p, {0, 0}, 0.86f);
}

// A padlock: a round-topped shackle over a body with a keyhole.
float padlock(Vec2 p) {
  float shackle = intersect(ring(p, {0, 0.22f}, 0.36f, 0.18f), 0.22f - p.y);
  shackle = unite(shackle, capsule(p, {-0.36f, 0.22f}, {-0.36f, 0.0f}, 0.09f));
  shackle = unite(shackle, capsule(p, {0.36f, 0.22f}, {0.36f, 0.0f}, 0.09f));
  float body = roundedBox(p, {0, -0.34f}, {0.62f, 0.46f}, 0.1f);
  body = cut(body, circle(p, {0, -0.26f}, 0.11f));
  body = cut(body, roundedBox(p, {0, -0.48f}, {0.05f, 0.16f}, 0.03f));
  return unite(shackle, body);
}

// A cog for the settings: a ring with eight teeth round a hole.
float cog(Vec2 p) {
  constexpr int kTeeth = 8;
  float wheel = circle(p, {0, 0}, 0.6f);
  for (int i = 0; i < kTeeth; ++i) {
    Vec2 q = turned(p, {0, 0}, 360.0f / kTeeth * static_cast<float>(i));
    wheel = unite(wheel, roundedBox(q, {0, 0.68f}, {0.15f, 0.2f}, 0.05f));
  }
  return cut(wheel, circle(p, {0, 0}, 0.26f));
}

// A locked level tile: a rounded tile with a padlock cut out of its top right, where the tile
// beneath shows through beside the level's number. The picture is as wide as a level tile for its
// height (120 by 96 canvas units).
float lockedTile(Vec2 p) {
  constexpr float kUnitsPerPixel = 2.0f / kIconPixels;
  constexpr float kHalfHeight = kLockedTileHeight * 0.5f * kUnitsPerPixel;
  constexpr float kCorner = 20 * kUnitsPerPixel;
  float tile =
      roundedBox(p, {0, 0}, {1 - 2 * kUnitsPerPixel, kHalfHeight - 2 * kUnitsPerPixel}, kCorner);
  constexpr float kLockScale = 0.32f;
  constexpr Vec2 kLockCentre{0.7f, 0.32f};
  Vec2 q{(p.x - kLockCentre.x) / kLockScale, (p.y - kLockCentre.y) / kLockScale};
  return cut(tile, padlock(q) * kLockScale);
}

float bar(Vec2 p) {
  return capsule(p, {-0.76f, 0}, {0.76f, 0}, 0.2f);
}

float panel(Vec2 p) {
  constexpr float kUnitsPerPixel = 2.0f / kPanelPixels;
  return roundedBox(p, {0, 0}, {1 - 2 * kUnitsPerPixel, 1 - 2 * kUnitsPerPixel},
                    kPanelCornerPixels * kUnitsPerPixel);
}

// A ribbon with a swallowtail cut into each end; the picture is twice as wide as tall.
float banner(Vec2 p) {
  constexpr float kUnitsPerPixel = 2.0f / kIconPixels;
  constexpr float kEdge = 2 * kUnitsPerPixel;
  constexpr float kTop = 0.5f - kEdge;
  constexpr float kNotch = 24 * kUnitsPerPixel;
  return polygon(p, {{-1 + kEdge, kTop},
                     {1 - kEdge, kTop},
                     {1 - kEdge - kNotch, 0},
                     {1 - kEdge, -kTop},
                     {-1 + kEdge, -kTop},
                     {-1 + kEdge + kNotch, 0}});
}

void bake(SpritePixels& pixels, int width, int height, Shape shape) {
  pixels.width = width;
  pixels.height = height;
  pixels.channels = 1;
  pixels.data.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  const float halfLonger = static_cast<float>(std::max(width, height)) * 0.5f;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      Vec2 p{(static_cast<float>(x) + 0.5f - static_cast<float>(width) * 0.5f) / halfLonger,
             (static_cast<float>(y) + 0.5f - static_cast<float>(height) * 0.5f) / halfLonger};
      float distancePixels = shape(p) * halfLonger;
      float value = std::clamp(0.5f - distancePixels / (2 * kSpreadPixels), 0.0f, 1.0f);
      pixels.data[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                  static_cast<std::size_t>(x)] = static_cast<std::uint8_t>(value * 255.0f + 0.5f);
    }
  }
}

struct IconDefinition {
  std::string_view name;
  int width;
  int height;
  Shape shape;
  SpriteBorder border;
};

constexpr SpriteBorder kNoBorder{};
constexpr SpriteBorder kPanelBorder{kPanelBorderPixels, kPanelBorderPixels, kPanelBorderPixels,
                                    kPanelBorderPixels};
constexpr SpriteBorder kBannerBorder{kBannerBorderPixels, kBannerEdgePixels, kBannerBorderPixels,
                                     kBannerEdgePixels};

constexpr IconDefinition kIcons[] = {
    {icon::kSteeringWheel, kIconPixels, kIconPixels, steeringWheel, kNoBorder},
    {icon::kAcceleratorPedal, kIconPixels, kIconPixels, acceleratorPedal, kNoBorder},
    {icon::kBrakePedal, kIconPixels, kIconPixels, brakePedal, kNoBorder},
    {icon::kArrowLeft, kIconPixels, kIconPixels, arrowLeft, kNoBorder},
    {icon::kArrowRight, kIconPixels, kIconPixels, arrowRight, kNoBorder},
    {icon::kStar, kIconPixels, kIconPixels, filledStar, kNoBorder},
    {icon::kGearSlot, kIconPixels / 2, kIconPixels, gearSlot, kNoBorder},
    {icon::kGearKnob, kIconPixels, kIconPixels, gearKnob, kNoBorder},
    {icon::kPause, kIconPixels, kIconPixels, pause, kNoBorder},
    {icon::kPlay, kIconPixels, kIconPixels, play, kNoBorder},
    {icon::kCamera, kIconPixels, kIconPixels, camera, kNoBorder},
    {icon::kCameraReset, kIconPixels, kIconPixels, cameraReset, kNoBorder},
    {icon::kRestart, kIconPixels, kIconPixels, circularArrow, kNoBorder},
    {icon::kReverse, kIconPixels, kIconPixels, letterR, kNoBorder},
    {icon::kReverseArrow, kIconPixels, kIconPixels, reverseArrow, kNoBorder},
    {icon::kClose, kIconPixels, kIconPixels, closeCross, kNoBorder},
    {icon::kCaution, kIconPixels, kIconPixels, caution, kNoBorder},
    {icon::kTilt, kIconPixels, kIconPixels, tilt, kNoBorder},
    {icon::kHome, kIconPixels, kIconPixels, home, kNoBorder},
    {icon::kNext, kIconPixels, kIconPixels, next, kNoBorder},
    {icon::kClock, kIconPixels, kIconPixels, clock, kNoBorder},
    {icon::kCircle, kIconPixels, kIconPixels, filledCircle, kNoBorder},
    {icon::kLock, kIconPixels, kIconPixels, padlock, kNoBorder},
    {icon::kStarOutline, kIconPixels, kIconPixels, starOutline, kNoBorder},
    {icon::kLockedTile, kIconPixels, kLockedTileHeight, lockedTile, kNoBorder},
    {icon::kSteeringButtons, kIconPixels, kIconPixels, steeringButtons, kNoBorder},
    {icon::kSensorSteps, kIconPixels / 4, kIconPixels, sensorSteps, kNoBorder},
    {icon::kCarFromAbove, kIconPixels, kIconPixels, carFromAbove, kNoBorder},
    {icon::kSettings, kIconPixels, kIconPixels, cog, kNoBorder},
    {icon::kBar, kIconPixels, kIconPixels / 4, bar, kNoBorder},
    {icon::kPanel, kPanelPixels, kPanelPixels, panel, kPanelBorder},
    {icon::kBanner, kIconPixels, kIconPixels / 2, banner, kBannerBorder},
};

}  // namespace

void registerIconSprites() {
  static const bool registered = [] {
    for (const IconDefinition& definition : kIcons) {
      auto sprite = std::make_shared<Sprite>(
          SpriteShading::distanceField, [definition](SpritePixels& pixels) {
            bake(pixels, definition.width, definition.height, definition.shape);
          });
      sprite->setName(std::string(definition.name));
      sprite->setBorder(definition.border);
      AssetLibrary::add(std::string(Sprite::kAssetKind), std::move(sprite));
    }
    return true;
  }();
  (void)registered;
}

}  // namespace platform
