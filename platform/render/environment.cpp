/*
 * Makes environments findable through the render registry and turns a sky panorama into haze and
 * ambient colours. Waking registers a component and marks its light as pending; the first request
 * that picks it does the averaging, writes the colours into its own settings and returns a copy.
 */
#include "platform/render/environment.h"

#include <algorithm>

#include "platform/core/fields.h"
#include "platform/render/render_registry.h"

namespace platform {

Environment::~Environment() {
  if (registered_) {
    RenderRegistry::get().remove(this);
  }
}

namespace {

// The panorama's light is display-ready; as ambient light it is this share of itself, so the
// sun still models the shapes.
constexpr float kAmbientShare = 0.62f;
// Rows within this share of the picture's height of its middle are the horizon.
constexpr float kHorizonBand = 0.04f;

// Takes rows from `from` up to but not including `to`, clamped to the picture; an empty range
// gives black instead of dividing by zero.
Color averageOfRows(const Texture& texture, int from, int to) {
  float r = 0, g = 0, b = 0;
  int count = 0;
  for (int y = std::max(from, 0); y < std::min(to, texture.height()); ++y) {
    for (int x = 0; x < texture.width(); ++x) {
      Color c = texture.pixel(x, y);
      r += c.r;
      g += c.g;
      b += c.b;
      ++count;
    }
  }
  if (count == 0) {
    return Color::black();
  }
  return {r / static_cast<float>(count), g / static_cast<float>(count),
          b / static_cast<float>(count), 1.0f};
}

Color scaled(Color c, float share) {
  return {c.r * share, c.g * share, c.b * share, 1.0f};
}

}  // namespace

void takeLightFromPanorama(EnvironmentSettings& settings) {
  const Texture* sky = settings.skyTexture.get();
  if (!sky || sky->width() == 0 || sky->height() == 0) {
    return;
  }
  const int middle = sky->height() / 2;
  // The band reaches upward from the middle row: 512 rows give 20, from row 256 to 275. A 20-row
  // picture would round down to none, hence the minimum of one.
  const int band = std::max(1, static_cast<int>(static_cast<float>(sky->height()) * kHorizonBand));
  settings.skyHorizonColor = averageOfRows(*sky, middle, middle + band);
  settings.ambientSkyColor = scaled(averageOfRows(*sky, middle, sky->height()), kAmbientShare);
  settings.ambientGroundColor = scaled(averageOfRows(*sky, 0, middle), kAmbientShare);
}

void Environment::awake() {
  lightPending_ = true;
  // Guards against a second registry entry should this run again.
  if (!registered_) {
    registered_ = true;
    RenderRegistry::get().add(this);
  }
}

EnvironmentSettings Environment::active() {
  for (Environment* candidate : RenderRegistry::get().environments()) {
    if (!candidate->isDestroyed() && candidate->isActiveAndEnabled()) {
      if (candidate->lightPending_) {
        // Cleared even when there is no panorama, so a skyTexture set later does not change the
        // colours until awake() runs again or takeLightFromPanorama() is called directly.
        candidate->lightPending_ = false;
        takeLightFromPanorama(candidate->settings);
      }
      return candidate->settings;
    }
  }
  return {};
}

// With a usable panorama, the horizon and both ambient colours given here are overwritten when its
// light is taken.
void Environment::describeFields(FieldVisitor& fields) {
  fields("skyTopColor", settings.skyTopColor);
  fields("skyHorizonColor", settings.skyHorizonColor);
  fields("groundColor", settings.groundColor);
  fields("ambientSkyColor", settings.ambientSkyColor);
  fields("ambientGroundColor", settings.ambientGroundColor);
  fields("fogDensity", settings.fogDensity);
  fields("sunSize", settings.sunSize);
  fields("skyTexture", settings.skyTexture);
  fields("skyYaw", settings.skyYaw);
}

}  // namespace platform
