/*
 * Front end of a rigid body over its Bullet object. Settings live in the component's own fields,
 * so they can be set before the body reaches the world; onEnable registers it, and onDisable or
 * destruction takes it out. While there is no Bullet object, poses come from the transform and
 * velocities wait in pending fields until applyPendingTo hands them over. Drag, gravity and
 * constraints go straight to a live object, whereas mass, kinematic state and centre of mass only
 * mark the record dirty for the world to pick up.
 */
#include "platform/physics/rigid_body.h"

#include "platform/core/fields.h"
#include "platform/core/scene_object.h"
#include "platform/core/transform.h"
#include "platform/physics/bullet_world.h"

namespace platform {
namespace {

btRigidBody* objectOf(const RigidBody& body) {
  return bulletBody(body);
}

Vec3 toRadians(Vec3 degrees) {
  return degrees * kDegToRad;
}

Vec3 toDegrees(Vec3 radians) {
  return radians * kRadToDeg;
}

}  // namespace

RigidBody::RigidBody() {
  updatable_ = false;
}

RigidBody::~RigidBody() {
  // Asks for the existing world rather than the current one, so a body destroyed after its world
  // does not make a new one.
  if (PhysicsWorld* world = PhysicsWorld::existing(); world && record_) {
    world->state().forget(*this);
  }
}

void RigidBody::describeFields(FieldVisitor& fields) {
  fields("mass", mass_);
  fields("drag", drag_);
  fields("angularDrag", angularDrag_);
  fields("useGravity", useGravity_);
  fields("isKinematic", isKinematic_);
  bool freeze[6];
  for (int i = 0; i < 6; ++i) {
    // Flag i sits at bit i + 1, because bit 0 is unused in the enum: freezePositionY (i = 1) is 1
    // << 2 = 4 and freezeRotationZ (i = 5) is 1 << 6 = 64.
    freeze[i] = hasAny(constraints_, static_cast<RigidbodyConstraints>(1u << (i + 1)));
  }
  fields("freezePositionX", freeze[0]);
  fields("freezePositionY", freeze[1]);
  fields("freezePositionZ", freeze[2]);
  fields("freezeRotationX", freeze[3]);
  fields("freezeRotationY", freeze[4]);
  fields("freezeRotationZ", freeze[5]);
  // The visitor may have changed the flags, so the mask is rebuilt from them; without this, loaded
  // values would stay in the local array.
  std::uint32_t bits = 0;
  for (int i = 0; i < 6; ++i) {
    bits |= freeze[i] ? 1u << (i + 1) : 0u;
  }
  constraints_ = static_cast<RigidbodyConstraints>(bits);
}

void RigidBody::onEnable() {
  worldState().add(*this);
}

void RigidBody::onDisable() {
  if (PhysicsWorld* world = PhysicsWorld::existing(); world && record_) {
    world->state().remove(*this);
  }
}

// Used for changes that are not applied on the spot: the record is marked dirty and the world is
// told that something in it changed. Without a record the new value just stays in the fields.
void RigidBody::bodyChanged() {
  if (record_) {
    record_->dirty = true;
    worldState().structureChanged = true;
  }
}

void RigidBody::setMass(float mass) {
  mass_ = mass;
  bodyChanged();
}

void RigidBody::setDrag(float drag) {
  drag_ = drag;
  if (record_ && record_->object) {
    worldState().applyBodySettings(*record_);
  }
}

void RigidBody::setAngularDrag(float angularDrag) {
  angularDrag_ = angularDrag;
  if (record_ && record_->object) {
    worldState().applyBodySettings(*record_);
  }
}

void RigidBody::setUseGravity(bool useGravity) {
  useGravity_ = useGravity;
  if (record_ && record_->object) {
    worldState().applyBodySettings(*record_);
  }
}

void RigidBody::setKinematic(bool kinematic) {
  if (isKinematic_ != kinematic) {
    isKinematic_ = kinematic;
    bodyChanged();
  }
}

void RigidBody::setConstraints(RigidbodyConstraints constraints) {
  constraints_ = constraints;
  if (record_ && record_->object) {
    worldState().applyBodySettings(*record_);
    // A sleeping body is not simulated, so one that has just been freed along an axis would hang
    // where it is until something else woke it.
    record_->object->activate(true);
  }
}

Vec3 RigidBody::centerOfMass() const {
  // A point set by game code wins. Otherwise the answer is the offset kept in the record, which
  // exists only while the body is registered.
  if (customCenterOfMass_ || !record_) {
    return centerOfMass_;
  }
  return fromBt(record_->comOffset.getOrigin());
}

void RigidBody::setCenterOfMass(Vec3 localPoint) {
  centerOfMass_ = localPoint;
  customCenterOfMass_ = true;
  bodyChanged();
}

void RigidBody::resetCenterOfMass() {
  customCenterOfMass_ = false;
  bodyChanged();
}

Vec3 RigidBody::worldCenterOfMass() const {
  if (btRigidBody* object = objectOf(*this)) {
    return fromBt(object->getCenterOfMassPosition());
  }
  return transform().position() + transform().rotation() * centerOfMass();
}

Vec3 RigidBody::velocity() const {
  btRigidBody* object = objectOf(*this);
  return object ? fromBt(object->getLinearVelocity()) : pendingVelocity_;
}

void RigidBody::setVelocity(Vec3 velocity) {
  if (btRigidBody* object = objectOf(*this)) {
    // The linear factor is a per-axis multiplier that keeps held axes still: a factor of (1, 0, 1)
    // turns (3, 4, 5) into (3, 0, 5). Setting a velocity does not wake a Bullet body, hence the
    // activate call after it.
    object->setLinearVelocity(toBt(velocity) * object->getLinearFactor());
    object->activate(true);
  } else {
    pendingVelocity_ = velocity;
  }
}

Vec3 RigidBody::angularVelocity() const {
  btRigidBody* object = objectOf(*this);
  return object ? toDegrees(fromBt(object->getAngularVelocity())) : pendingAngularVelocity_;
}

void RigidBody::setAngularVelocity(Vec3 degreesPerSecond) {
  if (btRigidBody* object = objectOf(*this)) {
    object->setAngularVelocity(toBt(toRadians(degreesPerSecond)) * object->getAngularFactor());
    object->activate(true);
  } else {
    // Kept in degrees, unlike the value given to Bullet; applyPendingTo converts it to radians
    // later.
    pendingAngularVelocity_ = degreesPerSecond;
  }
}

Vec3 RigidBody::pointVelocity(Vec3 worldPoint) const {
  btRigidBody* object = objectOf(*this);
  if (!object) {
    return pendingVelocity_;
  }
  // Bullet wants the point as an offset from the centre of mass along world axes, and adds the
  // spin's share to the linear velocity. Turning at 2 rad/s about y, a point 3 units out along x
  // gains a speed of 6.
  return fromBt(
      object->getVelocityInLocalPoint(toBt(worldPoint) - object->getCenterOfMassPosition()));
}

void RigidBody::addForce(Vec3 force, ForceMode mode) {
  btRigidBody* object = objectOf(*this);
  // Forces, unlike velocities, are not stored for later: without a Bullet object, or on a
  // kinematic body, the call has no effect.
  if (!object || isKinematic_) {
    return;
  }
  btVector3 f = toBt(force);
  // Forces gather in Bullet until the next step, while impulses change the velocity at once. The
  // two modes that ignore mass multiply by it first, to cancel Bullet's division: a velocityChange
  // of 3 on a mass of 4 becomes an impulse of 12, which is again a change of 3.
  switch (mode) {
    case ForceMode::force:
      object->applyCentralForce(f);
      break;
    case ForceMode::acceleration:
      object->applyCentralForce(f * mass_);
      break;
    case ForceMode::impulse:
      object->applyCentralImpulse(f);
      break;
    case ForceMode::velocityChange:
      object->applyCentralImpulse(f * mass_);
      break;
  }
  object->activate(true);
}

void RigidBody::addForceAtPosition(Vec3 force, Vec3 worldPoint, ForceMode mode) {
  btRigidBody* object = objectOf(*this);
  if (!object || isKinematic_) {
    return;
  }
  // Bullet takes the lever arm from the centre of mass, not from the object's origin; a zero
  // offset would give no turning.
  btVector3 offset = toBt(worldPoint) - object->getCenterOfMassPosition();
  btVector3 f = toBt(force);
  bool perMass = mode == ForceMode::acceleration || mode == ForceMode::velocityChange;
  if (perMass) {
    f *= mass_;
  }
  if (mode == ForceMode::force || mode == ForceMode::acceleration) {
    object->applyForce(f, offset);
  } else {
    object->applyImpulse(f, offset);
  }
  object->activate(true);
}

void RigidBody::addTorque(Vec3 torque, ForceMode mode) {
  btRigidBody* object = objectOf(*this);
  if (!object || isKinematic_) {
    return;
  }
  btVector3 t = toBt(torque);
  if (mode == ForceMode::force || mode == ForceMode::acceleration) {
    object->applyTorque(t);
  } else {
    object->applyTorqueImpulse(t);
  }
  object->activate(true);
}

void RigidBody::movePosition(Vec3 position) {
  // The first move since the last take fills in the other half of the pose from the present one,
  // so that takePendingMove returns a whole pose. If moveRotation came first, its rotation is
  // already pending and must not be overwritten.
  if (!hasPendingMove_) {
    pendingRotation_ = rotation();
  }
  pendingPosition_ = position;
  hasPendingMove_ = true;
  if (record_) {
    worldState().structureChanged = true;
  }
}

void RigidBody::moveRotation(Quat rotation) {
  if (!hasPendingMove_) {
    pendingPosition_ = position();
  }
  pendingRotation_ = rotation.normalized();
  hasPendingMove_ = true;
  if (record_) {
    worldState().structureChanged = true;
  }
}

// Hands out a requested pose once and clears the request. When there is none, the output arguments
// are left untouched.
bool RigidBody::takePendingMove(Vec3& position, Quat& rotation) {
  if (!hasPendingMove_) {
    return false;
  }
  hasPendingMove_ = false;
  position = pendingPosition_;
  rotation = pendingRotation_;
  return true;
}

void RigidBody::applyPendingTo(BodyRecord& record) {
  // The velocities stay pending on a kinematic body, so a later call made once it is dynamic can
  // still apply them.
  if (isKinematic_) {
    return;
  }
  // Zero stands for nothing waiting, so the object's own velocity is kept in that case. Clearing
  // the value after use stops it from being applied a second time. The record must already have
  // its Bullet object.
  if (!(pendingVelocity_ == Vec3::zero())) {
    record.object->setLinearVelocity(toBt(pendingVelocity_) * record.object->getLinearFactor());
    pendingVelocity_ = Vec3::zero();
  }
  if (!(pendingAngularVelocity_ == Vec3::zero())) {
    record.object->setAngularVelocity(toBt(toRadians(pendingAngularVelocity_)) *
                                      record.object->getAngularFactor());
    pendingAngularVelocity_ = Vec3::zero();
  }
}

Vec3 RigidBody::position() const {
  if (btRigidBody* object = objectOf(*this)) {
    // Bullet's transform sits at the centre of mass, so the offset is undone to get the object's
    // origin. With an offset of (0, 1, 0) and no rotation, a centre at (5, 3, 0) gives a position
    // of (5, 2, 0).
    return fromBt((object->getWorldTransform() * record_->comOffset.inverse()).getOrigin());
  }
  return transform().position();
}

Quat RigidBody::rotation() const {
  if (btRigidBody* object = objectOf(*this)) {
    return fromBt(object->getWorldTransform().getRotation()).normalized();
  }
  return transform().rotation();
}

bool RigidBody::isSleeping() const {
  btRigidBody* object = objectOf(*this);
  // A body without a Bullet object counts as not sleeping.
  return object && !object->isActive();
}

void RigidBody::sleep() {
  if (btRigidBody* object = objectOf(*this); object && !isKinematic_) {
    // The velocities are cleared first, or the body would carry on with its old motion when woken.
    object->setLinearVelocity(btVector3(0, 0, 0));
    object->setAngularVelocity(btVector3(0, 0, 0));
    object->setActivationState(ISLAND_SLEEPING);
  }
}

void RigidBody::wakeUp() {
  if (btRigidBody* object = objectOf(*this)) {
    object->activate(true);
  }
}

}  // namespace platform
