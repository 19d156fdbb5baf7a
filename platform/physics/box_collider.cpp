/*
 * A box collider that reports real size changes to its base class and finds nearest points by
 * clamping along each local axis.
 */
#include "platform/physics/box_collider.h"

#include <cmath>

#include "platform/core/fields.h"

namespace platform {

void BoxCollider::setSize(Vec3 size) {
  if (!(size_ == size)) {
    size_ = size;
    shapeChanged();
  }
}

void BoxCollider::describeFields(FieldVisitor& fields) {
  Collider::describeFields(fields);
  fields("size", size_);
}

Vec3 BoxCollider::closestLocalPoint(Vec3 localPoint, Vec3 scale) const {
  Vec3 centre = Vec3::scale(center(), scale);
  Vec3 half = Vec3::scale(size_, scale) * 0.5f;
  Vec3 d = localPoint - centre;
  // A negative scale makes h negative; fabs keeps the lower bound below the upper. Points inside
  // come back unchanged.
  auto clampAxis = [](float v, float h) { return mathf::clamp(v, -std::fabs(h), std::fabs(h)); };
  return centre + Vec3{clampAxis(d.x, half.x), clampAxis(d.y, half.y), clampAxis(d.z, half.z)};
}

}  // namespace platform
