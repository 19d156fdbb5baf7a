#pragma once

// Small courses built by hand: a floor, walls, and a parking spot.

#include "game/autopilot/course.h"

namespace game::autopilot::fixture {

inline Box floor(float minX, float minZ, float maxX, float maxZ) {
  return Box::standing({(minX + maxX) / 2, -0.5f, (minZ + maxZ) / 2},
                       {maxX - minX, 1, maxZ - minZ});
}

// A wall 0.8 high from (x0, z0) to (x1, z1), along one axis.
inline Box wall(float x0, float z0, float x1, float z1, float thickness = 0.3f) {
  float sx = x1 - x0 == 0 ? thickness : (x1 > x0 ? x1 - x0 : x0 - x1);
  float sz = z1 - z0 == 0 ? thickness : (z1 > z0 ? z1 - z0 : z0 - z1);
  return Box::standing({(x0 + x1) / 2, 0.4f, (z0 + z1) / 2}, {sx, 0.8f, sz});
}

inline Box spot(float x, float z, float yawDegrees) {
  return Box::standing({x, 0.75f, z}, {1.6f, 1.5f, 0.8f}, yawDegrees);
}

}  // namespace game::autopilot::fixture
