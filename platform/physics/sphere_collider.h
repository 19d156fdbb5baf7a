#pragma once

#include "platform/physics/collider.h"

namespace platform {

// The radius grows with the largest of the object's three scales.
class SphereCollider final : public Collider {
 public:
  ColliderShape shapeKind() const override { return ColliderShape::sphere; }
  float radius() const { return radius_; }
  void setRadius(float radius);

  void describeFields(FieldVisitor& fields) override;

 protected:
  Vec3 closestLocalPoint(Vec3 localPoint, Vec3 scale) const override;

 private:
  float radius_ = 0.5f;
};

}  // namespace platform
