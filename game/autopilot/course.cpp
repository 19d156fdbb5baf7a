/*
 * Builds oriented boxes and answers questions about how they lie over the ground. Both factories
 * end in rotated(), which stores a centre, three axes and half sizes, and the queries work from
 * those alone. Ground rectangles, whether taken from a box or made by hand, are compared with
 * overlaps().
 */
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

// Writes `bottom` and `top` only on success. For a level box centred at height 1 with half height
// 0.5, `along` is -1 and `rate` is 1, so the span is 0.5 to 1.5.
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
    // Parallel to this pair of faces, the line is between them for every t or misses the box;
    // dividing by `rate` would blow up.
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
    // Signs are dropped so that every axis adds reach: a 2 by 2 box turned 45 degrees reaches 0.71
    // + 0.71 = 1.41.
    reachX += std::fabs(axes[i].x) * halves[i];
    reachZ += std::fabs(axes[i].z) * halves[i];
  }
  return {centre.x - reachX, centre.z - reachZ, centre.x + reachX, centre.z + reachZ};
}

GroundRect Box::groundRect() const {
  int a = 0;
  int b = 2;
  if (std::fabs(axes[0].y) > std::fabs(axes[1].y)) {
    a = 1;
  }
  if (std::fabs(axes[2].y) > std::fabs(axes[1].y)) {
    b = 1;
  }
  std::array<float, 3> halves{half.x, half.y, half.z};
  auto flat = [](Vec3 v) {
    platform::Vec2 f{v.x, v.z};
    float l = f.length();
    return l > 0 ? f / l : platform::Vec2{1, 0};
  };
  return {{centre.x, centre.z}, {flat(axes[a]), flat(axes[b])}, {halves[a], halves[b]}};
}

bool overlaps(const GroundRect& a, const GroundRect& b) {
  auto dot = [](platform::Vec2 p, platform::Vec2 q) { return p.x * q.x + p.y * q.y; };
  const GroundRect* rects[2] = {&a, &b};
  platform::Vec2 between = b.centre - a.centre;
  for (const GroundRect* r : rects) {
    for (const platform::Vec2& axis : r->axis) {
      float reach = 0;
      for (const GroundRect* o : rects) {
        reach += std::fabs(dot(o->axis[0], axis)) * o->half[0] +
                 std::fabs(dot(o->axis[1], axis)) * o->half[1];
      }
      // A side direction along which the centres lie further apart than both half extents together
      // proves a gap. Rectangles that just touch count as overlapping.
      if (std::fabs(dot(between, axis)) > reach) {
        return false;
      }
    }
  }
  return true;
}

}  // namespace game::autopilot
