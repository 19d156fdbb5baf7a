#pragma once

#include "platform/physics/collider.h"

namespace platform {

// A capsule along one local axis; `height` is end to end, caps included.
class CapsuleCollider final : public Collider {
 public:
  enum class Direction { x, y, z };

  ColliderShape shapeKind() const override { return ColliderShape::capsule; }
  float radius() const { return radius_; }
  void setRadius(float radius);
  float height() const { return height_; }
  void setHeight(float height);
  Direction direction() const { return direction_; }
  void setDirection(Direction direction);

  // In world units once the object's scale is applied: radius and the length of the segment
  // between the two cap centres.
  float scaledRadius(Vec3 scale) const;
  float scaledSegment(Vec3 scale) const;
  int axis() const { return static_cast<int>(direction_); }

  void describeFields(FieldVisitor& fields) override;

 protected:
  Vec3 closestLocalPoint(Vec3 localPoint, Vec3 scale) const override;

 private:
  float radius_ = 0.5f;
  float height_ = 2.0f;
  Direction direction_ = Direction::y;
};

}  // namespace platform
