#pragma once

// The outdoor surroundings: the sky a camera clears to, the ambient light it gives, and the
// haze that swallows far-away things. The first enabled one in the scene is used; a scene
// without one gets a clear afternoon sky.

#include <memory>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/render/texture.h"

namespace platform {

struct EnvironmentSettings {
  Color skyTopColor{0.32f, 0.55f, 0.86f, 1.0f};
  Color skyHorizonColor{0.74f, 0.84f, 0.93f, 1.0f};
  // Below the horizon, where a camera sees past the edge of the ground.
  Color groundColor{0.36f, 0.36f, 0.35f, 1.0f};
  // Light from the sky and the ground reaching every lit surface.
  Color ambientSkyColor{0.45f, 0.5f, 0.58f, 1.0f};
  Color ambientGroundColor{0.28f, 0.27f, 0.25f, 1.0f};
  float fogDensity = 0.006f;
  // Angular radius of the sun's disk, degrees; 0 draws none.
  float sunSize = 1.5f;
  // A panorama of the whole sky (see panorama_texture.h) shown in place of the gradient, turned
  // by `skyYaw` degrees about the vertical; it brings its own sun, so none is drawn over it.
  // Its colours then give the haze (the horizon's) and the ambient light (the sky's above,
  // the ground's below), so far things fade into the picture and surfaces take its light.
  std::shared_ptr<Texture> skyTexture;
  float skyYaw = 0;
};

// The haze and ambient colours a panorama gives, as described above.
void takeLightFromPanorama(EnvironmentSettings& settings);

class Environment final : public Component {
 public:
  Environment() { updatable_ = false; }
  ~Environment() override;

  void describeFields(FieldVisitor& fields) override;

  EnvironmentSettings settings;

  // The settings of the first enabled environment of the scene, else the default sky. The
  // panorama's light is taken the first time they are asked for, by a camera that draws, so a
  // run that draws nothing never reads the picture.
  static EnvironmentSettings active();

 protected:
  void awake() override;

 private:
  bool registered_ = false;
  bool lightPending_ = false;
};

}  // namespace platform
