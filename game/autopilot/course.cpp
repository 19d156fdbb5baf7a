#include "game/autopilot/course.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace game::autopilot {

using platform::Quat;
using platform::Vec3;

Box Box::standing(Vec3 centre, Vec3 size, float yawDegrees) {
  return rotated(centre, size, Quat::euler(0, yawDegrees, 0));
}

Box Box::rotated(Vec3 centre, Vec3 size, Quat rotation) {
  Box box;
  box.centre = centre;
  box.axes = {rotation * Vec3::right(), rotation * Vec3::up(), rotation * Vec3::forward()};
  box.half = size * 0.5f;
  return box;
}

bool Box::verticalSpan(float x, float z, float& bottom, float& top) const {
  // The line p(t) = (x, t, z), clipped by the three slabs of the box.
  constexpr float kParallel = 1e-6f;
  float low = -std::numeric_limits<float>::infinity();
  float high = std::numeric_limits<float>::infinity();
  Vec3 offset{x - centre.x, -centre.y, z - centre.z};
  std::array<float, 3> halves{half.x, half.y, half.z};
  for (int i = 0; i < 3; ++i) {
    float along = Vec3::dot(offset, axes[i]);  // the slab coordinate at t = 0
    float rate = axes[i].y;                    // how it changes with t
    if (std::fabs(rate) < kParallel) {
      if (std::fabs(along) > halves[i]) {
        return false;
      }
      continue;
    }
    float t1 = (-halves[i] - along) / rate;
    float t2 = (halves[i] - along) / rate;
    low = std::max(low, std::min(t1, t2));
    high = std::min(high, std::max(t1, t2));
  }
  if (low > high) {
    return false;
  }
  bottom = low;
  top = high;
  return true;
}

std::array<float, 4> Box::groundBounds() const {
  float reachX = 0;
  float reachZ = 0;
  std::array<float, 3> halves{half.x, half.y, half.z};
  for (int i = 0; i < 3; ++i) {
    reachX += std::fabs(axes[i].x) * halves[i];
    reachZ += std::fabs(axes[i].z) * halves[i];
  }
  return {centre.x - reachX, centre.z - reachZ, centre.x + reachX, centre.z + reachZ};
}

}  // namespace game::autopilot
