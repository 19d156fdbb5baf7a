#pragma once

#include "platform/physics/collider.h"

namespace platform {

class BoxCollider final : public Collider {
 public:
  ColliderShape shapeKind() const override { return ColliderShape::box; }
  // Full edge lengths in the object's local space.
  Vec3 size() const { return size_; }
  void setSize(Vec3 size);

  void describeFields(FieldVisitor& fields) override;

 protected:
  Vec3 closestLocalPoint(Vec3 localPoint, Vec3 scale) const override;

 private:
  Vec3 size_ = Vec3::one();
};

}  // namespace platform
