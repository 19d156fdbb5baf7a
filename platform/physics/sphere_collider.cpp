/*
 * Sphere collider that reports a changed radius through shapeChanged and finds closest points in
 * scaled local space.
 */
#include "platform/physics/sphere_collider.h"

#include <algorithm>
#include <cmath>

#include "platform/core/fields.h"

namespace platform {

void SphereCollider::setRadius(float radius) {
  if (radius_ != radius) {
    radius_ = radius;
    shapeChanged();
  }
}

void SphereCollider::describeFields(FieldVisitor& fields) {
  Collider::describeFields(fields);
  fields("radius", radius_);
}

Vec3 SphereCollider::closestLocalPoint(Vec3 localPoint, Vec3 scale) const {
  Vec3 centre = Vec3::scale(center(), scale);
  float radius =
      std::fabs(radius_) * std::max({std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)});
  Vec3 d = localPoint - centre;
  float distance = d.length();
  // A point inside or on the sphere is its own closest point; this also keeps the centre itself,
  // at distance 0, out of the division.
  return distance <= radius ? localPoint : centre + d * (radius / distance);
}

}  // namespace platform
