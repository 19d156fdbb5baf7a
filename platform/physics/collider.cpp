/*
 * Ties a collider component to its record in the physics world. Enabling adds it, disabling or
 * destroying removes it, and a changed property goes through shapeChanged(), which does both in
 * turn. While record_ is null the collider is out of the world and a setter just stores the value
 * for the next onEnable().
 */
#include "platform/physics/collider.h"

#include "platform/core/fields.h"
#include "platform/core/scene_object.h"
#include "platform/core/transform.h"
#include "platform/physics/bullet_world.h"
#include "platform/physics/rigid_body.h"

namespace platform {

Collider::Collider() {
  updatable_ = false;
}

Collider::~Collider() {
  // Objects torn down with their engine get no notifications: leave the world quietly.
  if (PhysicsWorld* world = PhysicsWorld::existing(); world && record_) {
    world->state().remove(*this, false);
  }
}

void Collider::describeFields(FieldVisitor& fields) {
  fields("isTrigger", isTrigger_);
  fields("center", center_);
  fields("friction", friction_);
  fields("bounciness", bounciness_);
}

void Collider::onEnable() {
  worldState().add(*this);
}

void Collider::onDisable() {
  if (PhysicsWorld* world = PhysicsWorld::existing(); world && record_) {
    world->state().remove(*this, true);
  }
}

void Collider::shapeChanged() {
  // Rebuilt from scratch: simplest, and shapes change only at set-up time or on rare events.
  if (PhysicsWorld* world = PhysicsWorld::existing(); world && record_) {
    // Removing with notify set ends the current contacts with an exit, so a contact that persists
    // is reported as a new enter after the next step.
    world->state().remove(*this, true);
    world->state().add(*this);
  }
}

void Collider::setTrigger(bool trigger) {
  if (isTrigger_ != trigger) {
    isTrigger_ = trigger;
    shapeChanged();
  }
}

void Collider::setCenter(Vec3 center) {
  if (!(center_ == center)) {
    center_ = center;
    shapeChanged();
  }
}

void Collider::setFriction(float friction) {
  friction_ = friction;
  shapeChanged();
}

void Collider::setBounciness(float bounciness) {
  bounciness_ = bounciness;
  shapeChanged();
}

RigidBody* Collider::attachedRigidbody() const {
  // In the world the record decides, and no body there means static; out of it the hierarchy is
  // searched.
  if (record_) {
    return record_->body ? record_->body->body : nullptr;
  }
  RigidBody* body = sceneObject().getComponentInParent<RigidBody>();
  return body && body->isActiveAndEnabled() ? body : nullptr;
}

Vec3 Collider::closestPoint(Vec3 worldPoint) const {
  const Transform& t = transform();
  Quat rotation = t.rotation();
  Vec3 origin = t.position();
  // Rotation and position are undone but scale is not, so closestLocalPoint() applies the scale to
  // the shape instead.
  Vec3 local = rotation.inverse() * (worldPoint - origin);
  return origin + rotation * closestLocalPoint(local, t.lossyScale());
}

}  // namespace platform
