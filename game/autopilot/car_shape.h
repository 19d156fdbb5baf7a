#pragma once

// The car as the planner sees it: a rectangle on the ground steered about its rear axle, and
// the poses of that axle.

#include <array>
#include <cmath>

#include "platform/core/math.h"

namespace game::autopilot {

// The rear axle's centre on the ground and the way the car faces (see course.h).
struct Pose {
  float x = 0;
  float y = 0;
  float heading = 0;

  platform::Vec2 position() const { return {x, y}; }
  platform::Vec2 forward() const { return {std::cos(heading), std::sin(heading)}; }
  // A point `ahead` metres in front of the axle and `left` metres to its left.
  platform::Vec2 point(float ahead, float left) const {
    platform::Vec2 f = forward();
    return {x + f.x * ahead - f.y * left, y + f.y * ahead + f.x * left};
  }
};

struct CarShape {
  float width = 1.8f;
  float length = 4.4f;
  float rearOverhang = 0.9f;  // from the rear axle back to the tail
  float height = 1.5f;        // from the ground to the roof
  float wheelbase = 2.6f;
  float steeringLockDegrees = 40;
  // Where the rear axle sits along the car, ahead of the body's origin (negative: behind it).
  float axleAhead = 0;

  // The body is covered by a row of discs along its middle line; a pose is clear when every
  // disc is.
  static constexpr int kDiscs = 8;

  float discRadius() const {
    float halfStep = length / (2.0f * kDiscs);
    return std::sqrt(width * width / 4 + halfStep * halfStep);
  }
  // The centre of disc `i`, as a distance ahead of the rear axle.
  float discOffset(int i) const {
    return -rearOverhang + (static_cast<float>(i) + 0.5f) * length / kDiscs;
  }
  float centreOffset() const { return length / 2 - rearOverhang; }
  // The tightest curvature (1 / turning radius) the planner asks of the car at `lockDegrees`.
  float curvatureAt(float lockDegrees) const {
    return std::tan(lockDegrees * platform::kDegToRad) / wheelbase;
  }
};

}  // namespace game::autopilot
