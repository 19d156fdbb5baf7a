#pragma once

// Car bodies made in code from a few measurements: a side view lofted along the car's length
// with rounded edges, wheel arches cut into it, a narrower glasshouse on top, lamps, bumpers
// and plates. Ambient occlusion is baked into the vertex colours (darker low down, under the
// body and round the arches), so the body needs no texture.
//
// The car points along +z with its origin on the ground between the wheels; x is its width.

#include <memory>
#include <vector>

#include "platform/render/mesh.h"

namespace platform {

// A pair of lamps, mirrored about the car's middle, on its front or rear face.
struct CarLamps {
  float x = 0.6f;  // distance of each lamp's centre from the middle
  float y = 0.7f;
  float halfWidth = 0.16f;
  float halfHeight = 0.06f;
  Color color = Color::white();
};

struct CarBodyShape {
  // The top of the body below the windows, seen from the left: (z, y) points from the front
  // bumper to the rear one. The first and last points' z are the car's front and back.
  std::vector<Vec2> sideLine;
  // The glasshouse, seen from the left: (z, y) from the foot of the windscreen over the roof
  // to the foot of the rear window.
  std::vector<Vec2> roofLine;
  // Posts between the side windows, by z.
  std::vector<float> pillars;
  float halfWidth = 0.86f;
  // Height of the underside.
  float sill = 0.28f;
  // Radius of the edges running along the body.
  float bevel = 0.12f;
  // Radius of the body's corners seen from above.
  float cornerRadius = 0.3f;
  // The glasshouse is this much narrower than the body each side at its foot, and the roof
  // narrower again by `tumblehome`.
  float glassInset = 0.06f;
  float tumblehome = 0.14f;
  float roofBevel = 0.08f;

  float frontAxle = 1.3f;
  float rearAxle = -1.3f;
  float wheelRadius = 0.31f;
  float wheelY = 0.31f;
  // Distance of each wheel's centre from the middle, and the tyre's half width.
  float track = 0.75f;
  float tyreHalfWidth = 0.1f;
  // Room between a tyre and its arch.
  float archGap = 0.05f;

  float bumperY = 0.45f;
  float bumperHeight = 0.2f;
  CarLamps headLamps;
  CarLamps tailLamps;
  Color glassColor{0.05f, 0.07f, 0.09f, 1.0f};
  Color trimColor{0.07f, 0.07f, 0.08f, 1.0f};
  Color plateColor{0.93f, 0.93f, 0.88f, 1.0f};
  // Parked cars carry their wheels in the trim; a driven car turns wheels of its own.
  bool withWheels = false;
};

struct CarBodyMeshes {
  // White, shaded by its baked occlusion: a material's colour paints it.
  std::shared_ptr<Mesh> paint;
  // The windows, coloured through their vertices.
  std::shared_ptr<Mesh> glass;
  // Bumpers, lamps, plates, arch liners (and wheels), coloured through their vertices.
  std::shared_ptr<Mesh> trim;
};

CarBodyMeshes makeCarBody(const CarBodyShape& shape);

}  // namespace platform
