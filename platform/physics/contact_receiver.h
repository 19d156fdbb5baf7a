#pragma once

// Contact notifications. A component that also derives from ContactReceiver hears about the
// contacts of its object's colliders and, on a body's object, of every collider riding on the
// body. Notifications are collected during a physics step and delivered after it, so handlers
// may activate, deactivate, retag or destroy objects and raise events freely.
//
//   collision enter   the first step two solid colliders touch; stay each later step; exit
//                     the first step they no longer do;
//   trigger enter     the first step a solid collider is inside a trigger; stay every step
//                     while inside (one call per collider inside); exit when it leaves, is
//                     disabled or destroyed.
// Two triggers never notify each other. Only enabled components on active objects are called.

#include <array>
#include <cstddef>

#include "platform/core/math.h"

namespace platform {

class Collider;
class RigidBody;
class SceneObject;
class Transform;

struct ContactPoint {
  Vec3 point;
  // Points from the other collider towards this one.
  Vec3 normal;
  // Negative while the two overlap.
  float separation = 0;
};

inline constexpr std::size_t kMaxContactPoints = 8;

// One side's view of a contact between two solid colliders.
struct Collision {
  Collider* thisCollider = nullptr;
  Collider* collider = nullptr;    // the other one
  RigidBody* rigidbody = nullptr;  // the other collider's body, if any
  // Velocity of the other collider's material relative to this one at the contact, as it was
  // when the step began (before the contact was solved).
  Vec3 relativeVelocity;
  // Total impulse the step applied to this side, newton seconds.
  Vec3 impulse;
  std::size_t contactCount = 0;
  std::array<ContactPoint, kMaxContactPoints> contacts{};

  // The object of the other collider.
  SceneObject& gameObject() const;
  // The other body's object if it has a body, else the other collider's object.
  Transform& transform() const;
};

class ContactReceiver {
 public:
  virtual ~ContactReceiver() = default;
  virtual void onCollisionEnter(const Collision& collision) { (void)collision; }
  virtual void onCollisionStay(const Collision& collision) { (void)collision; }
  virtual void onCollisionExit(const Collision& collision) { (void)collision; }
  virtual void onTriggerEnter(Collider& other) { (void)other; }
  virtual void onTriggerStay(Collider& other) { (void)other; }
  virtual void onTriggerExit(Collider& other) { (void)other; }
};

}  // namespace platform
