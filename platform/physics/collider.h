#pragma once

// Colliders give a scene object its solid shape or its trigger volume. A collider rides on the
// nearest rigid body among its object and the object's ancestors; with none it is static.
// Game code may move a static collider's transform at any time (a barrier arm turned each
// frame): from then on it is moved as a kinematic object, so it pushes what it meets.
//
// A disabled collider (or one on an inactive object) neither collides nor triggers, and every
// contact it had ends with an exit notification.

#include <cstdint>

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace platform {

class RigidBody;
struct ColliderRecord;

enum class ColliderShape { box, sphere, capsule, mesh };

class Collider : public Component {
 public:
  ~Collider() override;

  virtual ColliderShape shapeKind() const = 0;

  bool isTrigger() const { return isTrigger_; }
  void setTrigger(bool trigger);
  // The shape's centre in the object's local space.
  Vec3 center() const { return center_; }
  void setCenter(Vec3 center);
  float friction() const { return friction_; }
  void setFriction(float friction);
  float bounciness() const { return bounciness_; }
  void setBounciness(float bounciness);

  // The body this collider rides on, or null for a static collider.
  RigidBody* attachedRigidbody() const;
  // The point of this collider nearest to `worldPoint`; the point itself when it is inside.
  Vec3 closestPoint(Vec3 worldPoint) const;
  // In the world and taking part in contacts and queries.
  bool inWorld() const { return record_ != nullptr; }

  void describeFields(FieldVisitor& fields) override;

 protected:
  Collider();
  void onEnable() override;
  void onDisable() override;
  // Subclasses call this when their geometry changes.
  void shapeChanged();
  // The nearest point in the object's local (unscaled) space, for a point given in it;
  // `scale` is the object's world scale.
  virtual Vec3 closestLocalPoint(Vec3 localPoint, Vec3 scale) const = 0;

 private:
  bool isTrigger_ = false;
  Vec3 center_;
  float friction_ = 0.6f;
  float bounciness_ = 0.0f;
  ColliderRecord* record_ = nullptr;

 public:
  // For platform/physics itself.
  ColliderRecord* record() const { return record_; }
  void setRecord(ColliderRecord* record) { record_ = record; }
};

}  // namespace platform
