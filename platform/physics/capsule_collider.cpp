/*
 * Gives a capsule its size and axis and finds the point of it nearest to a given one. A setter
 * that really changes a value calls shapeChanged(), which rebuilds the collider in the world. The
 * scaled measures feed closestLocalPoint(), which treats the capsule as a segment with a radius
 * around it.
 */
#include "platform/physics/capsule_collider.h"

#include <algorithm>
#include <cmath>

#include "platform/core/fields.h"

namespace platform {

void CapsuleCollider::setRadius(float radius) {
  if (radius_ != radius) {
    radius_ = radius;
    shapeChanged();
  }
}

void CapsuleCollider::setHeight(float height) {
  if (height_ != height) {
    height_ = height;
    shapeChanged();
  }
}

void CapsuleCollider::setDirection(Direction direction) {
  if (direction_ != direction) {
    direction_ = direction;
    shapeChanged();
  }
}

float CapsuleCollider::scaledRadius(Vec3 scale) const {
  float across = 0;
  for (int i = 0; i < 3; ++i) {
    if (i != axis()) {
      across = std::max(across, std::fabs(scale[i]));
    }
  }
  return std::fabs(radius_) * across;
}

float CapsuleCollider::scaledSegment(Vec3 scale) const {
  // Clamped at zero, so a capsule too short for its caps becomes a sphere: at scale 1 and radius
  // 0.5, height 2 leaves a segment of 1 and height 0.8 leaves 0.
  return std::max(0.0f, std::fabs(height_ * scale[axis()]) - 2.0f * scaledRadius(scale));
}

void CapsuleCollider::describeFields(FieldVisitor& fields) {
  Collider::describeFields(fields);
  fields("radius", radius_);
  fields("height", height_);
  fields("direction", direction_, {"x", "y", "z"});
}

Vec3 CapsuleCollider::closestLocalPoint(Vec3 localPoint, Vec3 scale) const {
  Vec3 centre = Vec3::scale(center(), scale);
  Vec3 along = axis() == 0 ? Vec3::right() : axis() == 1 ? Vec3::up() : Vec3::forward();
  float half = scaledSegment(scale) * 0.5f;
  Vec3 onSegment =
      centre + along * mathf::clamp(Vec3::dot(localPoint - centre, along), -half, half);
  float radius = scaledRadius(scale);
  Vec3 d = localPoint - onSegment;
  float distance = d.length();
  // The division runs only when distance exceeds a radius that is never negative, so it cannot
  // divide by zero.
  return distance <= radius ? localPoint : onSegment + d * (radius / distance);
}

}  // namespace platform
