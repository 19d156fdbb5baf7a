#pragma once

// A rigid body moves its scene object (and the colliders on it and its descendants) by
// physics. Its pose is written to the object's transform after every step; a pose set on the
// transform by game code teleports the body before the next step, keeping its velocity.
// A kinematic body is moved only by game code (its transform or movePosition/moveRotation)
// and pushes dynamic bodies out of its way.
//
// Angular velocities are in degrees per second, like every angle of the engine.

#include <cstdint>

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace platform {

struct BodyRecord;

// Axes held still, in world space. Combine with |.
enum class RigidbodyConstraints : std::uint32_t {
  none = 0,
  freezePositionX = 1u << 1,
  freezePositionY = 1u << 2,
  freezePositionZ = 1u << 3,
  freezeRotationX = 1u << 4,
  freezeRotationY = 1u << 5,
  freezeRotationZ = 1u << 6,
  freezePosition = (1u << 1) | (1u << 2) | (1u << 3),
  freezeRotation = (1u << 4) | (1u << 5) | (1u << 6),
  freezeAll = freezePosition | freezeRotation,
};
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
  return static_cast<RigidbodyConstraints>(static_cast<std::uint32_t>(a) |
                                           static_cast<std::uint32_t>(b));
}
constexpr bool hasAny(RigidbodyConstraints set, RigidbodyConstraints axes) {
  return (static_cast<std::uint32_t>(set) & static_cast<std::uint32_t>(axes)) != 0;
}

enum class ForceMode { force, impulse, acceleration, velocityChange };

class RigidBody final : public Component {
 public:
  RigidBody();
  ~RigidBody() override;

  float mass() const { return mass_; }
  void setMass(float mass);
  float drag() const { return drag_; }
  void setDrag(float drag);
  float angularDrag() const { return angularDrag_; }
  void setAngularDrag(float angularDrag);
  bool useGravity() const { return useGravity_; }
  void setUseGravity(bool useGravity);
  bool isKinematic() const { return isKinematic_; }
  void setKinematic(bool kinematic);
  RigidbodyConstraints constraints() const { return constraints_; }
  // Freezing an axis also stops the body's motion along it at once.
  void setConstraints(RigidbodyConstraints constraints);

  // Centre of mass in the object's local space. Until set it is the volume-weighted centre of
  // the body's solid colliders.
  Vec3 centerOfMass() const;
  void setCenterOfMass(Vec3 localPoint);
  void resetCenterOfMass();
  Vec3 worldCenterOfMass() const;

  Vec3 velocity() const;
  void setVelocity(Vec3 velocity);
  // Degrees per second about each world axis.
  Vec3 angularVelocity() const;
  void setAngularVelocity(Vec3 degreesPerSecond);
  // Velocity of the body's material at a world point.
  Vec3 pointVelocity(Vec3 worldPoint) const;

  void addForce(Vec3 force, ForceMode mode = ForceMode::force);
  void addForceAtPosition(Vec3 force, Vec3 worldPoint, ForceMode mode = ForceMode::force);
  void addTorque(Vec3 torque, ForceMode mode = ForceMode::force);

  // Kinematic moves: the body travels to the pose during the next step, pushing what is in
  // its way. On a dynamic body they teleport it.
  void movePosition(Vec3 position);
  void moveRotation(Quat rotation);
  Vec3 position() const;
  Quat rotation() const;

  bool isSleeping() const;
  void sleep();
  void wakeUp();

  void describeFields(FieldVisitor& fields) override;

  // For platform/physics itself.
  BodyRecord* record() const { return record_; }
  void setRecord(BodyRecord* record) { record_ = record; }
  bool hasCustomCenterOfMass() const { return customCenterOfMass_; }
  bool takePendingMove(Vec3& position, Quat& rotation);
  // Velocity and forces given before the body reached the world.
  void applyPendingTo(BodyRecord& record);

 protected:
  void onEnable() override;
  void onDisable() override;

 private:
  void bodyChanged();

  float mass_ = 1.0f;
  float drag_ = 0.0f;
  float angularDrag_ = 0.05f;
  bool useGravity_ = true;
  bool isKinematic_ = false;
  RigidbodyConstraints constraints_ = RigidbodyConstraints::none;
  bool customCenterOfMass_ = false;
  Vec3 centerOfMass_;
  bool hasPendingMove_ = false;
  Vec3 pendingPosition_;
  Quat pendingRotation_;
  Vec3 pendingVelocity_;
  Vec3 pendingAngularVelocity_;
  BodyRecord* record_ = nullptr;
};

}  // namespace platform
