#pragma once

// Meshes built in code for blocking out car parks: everything unit-sized and centred on its
// origin, so a scene sizes it with its transform's scale.

#include <memory>

#include "platform/render/mesh.h"

namespace platform {

// 1 × 1 × 1.
std::shared_ptr<Mesh> makeBox();
// 1 × 1 × 1 with edges rounded to `radius` (0..0.5).
std::shared_ptr<Mesh> makeRoundedBox(float radius, int edgeSegments = 3);
// Radius 0.5 and height 1 along y.
std::shared_ptr<Mesh> makeCylinder(int segments = 24);
// Base of radius 0.5 at y = -0.5, tip at y = 0.5.
std::shared_ptr<Mesh> makeCone(int segments = 24);
// A car wheel turning about x: a dark tyre of radius 0.5 and width 0.3 around a light
// five-spoke rim (coloured through its vertices, so a white material shows both).
std::shared_ptr<Mesh> makeWheel(int segments = 24);
// 10 × 10 on the x-z plane, facing up, texture coordinates 0..1 across it.
std::shared_ptr<Mesh> makePlane();
// 1 × 1 on the x-y plane, facing -z (towards a camera looking along +z).
std::shared_ptr<Mesh> makeQuad();

}  // namespace platform
