/*
 * Holds a wheel's settings and driver input, and reads its state back for game code; the forces
 * are not worked out here. onEnable registers the wheel with the world, and onDisable or
 * destruction removes it. Torque and steering setters raise one shared flag, which
 * takeInputChanged reads and clears. Speed, ground hit and pose are answered from the stored
 * dynamics and hit.
 */
#include "platform/physics/wheel_collider.h"

#include "platform/core/fields.h"
#include "platform/core/scene_object.h"
#include "platform/core/transform.h"
#include "platform/physics/bullet_world.h"
#include "platform/physics/rigid_body.h"

namespace platform {
namespace {

// Spin is in radians per second: 10 rad/s times about 9.55 is 95.5 turns per minute.
constexpr float kRadiansPerSecondToRpm = 60.0f / (2.0f * kPi);

void describeCurve(FieldVisitor& fields, const char* side, WheelFrictionCurve& curve) {
  // Both curves have the same members, so the prefix keeps their field names apart, as in
  // forwardStiffness and sidewaysStiffness.
  std::string prefix(side);
  fields(prefix + "ExtremumSlip", curve.extremumSlip);
  fields(prefix + "ExtremumValue", curve.extremumValue);
  fields(prefix + "AsymptoteSlip", curve.asymptoteSlip);
  fields(prefix + "AsymptoteValue", curve.asymptoteValue);
  fields(prefix + "Stiffness", curve.stiffness);
}

}  // namespace

WheelCollider::WheelCollider() {
  updatable_ = false;
}

WheelCollider::~WheelCollider() {
  // onDisable clears registered_, so this removes only a wheel that is still registered, and does
  // so without making a world.
  if (PhysicsWorld* world = PhysicsWorld::existing(); world && registered_) {
    world->state().remove(*this);
  }
}

void WheelCollider::describeFields(FieldVisitor& fields) {
  fields("radius", radius);
  fields("mass", mass);
  fields("suspensionDistance", suspensionDistance);
  fields("spring", spring);
  fields("damper", damper);
  fields("targetPosition", targetPosition);
  fields("forceAppPointDistance", forceAppPointDistance);
  fields("wheelDampingRate", wheelDampingRate);
  fields("center", center);
  describeCurve(fields, "forward", forwardFriction);
  describeCurve(fields, "sideways", sidewaysFriction);
}

void WheelCollider::onEnable() {
  registered_ = true;
  // Starts from a fresh state, so that spin, roll and suspension travel from an earlier enabled
  // period do not carry over.
  dynamics_ = Dynamics{};
  worldState().add(*this);
}

void WheelCollider::onDisable() {
  if (PhysicsWorld* world = PhysicsWorld::existing(); world && registered_) {
    world->state().remove(*this);
  }
  registered_ = false;
  // Makes getGroundHit fail while the wheel is disabled, instead of returning an old contact.
  grounded_ = false;
}

void WheelCollider::inputChanged() {
  inputChanged_ = true;
}

bool WheelCollider::takeInputChanged() {
  bool changed = inputChanged_;
  inputChanged_ = false;
  return changed;
}

void WheelCollider::setMotorTorque(float torque) {
  // Game code may set the same torque every frame; only a real change raises the flag.
  if (motorTorque_ != torque) {
    motorTorque_ = torque;
    inputChanged();
  }
}

void WheelCollider::setBrakeTorque(float torque) {
  if (brakeTorque_ != torque) {
    brakeTorque_ = torque;
    inputChanged();
  }
}

void WheelCollider::setSteerAngle(float degrees) {
  if (steerAngle_ != degrees) {
    steerAngle_ = degrees;
    inputChanged();
  }
}

float WheelCollider::rpm() const {
  return dynamics_.spin * kRadiansPerSecondToRpm;
}

bool WheelCollider::getGroundHit(WheelHit& hit) const {
  if (!grounded_) {
    // The caller's hit is left as it was when the wheel is off the ground.
    return false;
  }
  hit = hit_;
  return true;
}

void WheelCollider::getWorldPose(Vec3& position, Quat& rotation) const {
  // From the body's pose as it is now, so the mesh never lags the car by a step.
  RigidBody* body = attachedRigidbody();
  const Transform& frame = body ? body->transform() : transform();
  // Until a valid pose is known, the wheel is shown hanging at the full suspension distance.
  float travel = dynamics_.poseValid ? dynamics_.travel : suspensionDistance;
  // Travel runs down the body's own up axis: with a level body, a centre at height 1 and travel
  // 0.2 put the wheel at 0.8.
  position = transform().transformPoint(center) - frame.up() * travel;
  // Applied from right to left: the wheel rolls about its axle, the rolled wheel is steered about
  // up, and the body's rotation comes last. Swapping roll and steer would tilt the steering axis
  // as the wheel turns.
  rotation = (frame.rotation() * Quat::angleAxis(steerAngle_, Vec3::up()) *
              Quat::angleAxis(dynamics_.rollAngle, Vec3::right()))
                 .normalized();
}

// Searches from the wheel's own object up through its parents and takes the nearest registered
// body. One without a record is passed over, so a body further up can be found instead; null means
// there is none.
RigidBody* WheelCollider::attachedRigidbody() const {
  for (SceneObject* object = &sceneObject(); object; object = object->parent()) {
    if (RigidBody* body = object->getComponent<RigidBody>(); body && body->record()) {
      return body;
    }
  }
  return nullptr;
}

}  // namespace platform
