#pragma once

// A wheel of a car body: a suspension and a tyre, with no collider of its own. Each physics
// step, before the world solves, it looks for ground below its mount point with a sphere the
// size of the wheel swept along the suspension (so it climbs a kerb instead of sinking into
// it), pushes the body up with its spring and damper, and grips the ground with its tyre:
// motor torque drives the wheel, brake torque slows it without ever turning it back, and the
// friction curves bound the grip.
//
// The wheel's object is a child of the body's object (or the body's object itself). Its
// position is the mount point: the wheel's centre when the suspension is fully compressed; it
// hangs up to suspensionDistance below it, along the body's down direction.
//
// Standing still with the brake on or no motor torque, the wheel holds its contact still at
// peak grip until motor torque asks for more than the brake: a parked car stays put, on the
// flat and on slopes.

#include <cstdint>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/physics/wheel_friction_curve.h"

namespace platform {

class Collider;
class RigidBody;

struct WheelHit {
  Vec3 point;
  Vec3 normal;
  Vec3 forwardDir;
  Vec3 sidewaysDir;
  // The suspension's push, newtons (the tyre's load).
  float force = 0;
  // (contact speed - rolling speed) / contact speed: negative while driving, positive while
  // braking.
  float forwardSlip = 0;
  // The slip angle, radians.
  float sidewaysSlip = 0;
  Collider* collider = nullptr;
};

class WheelCollider final : public Component {
 public:
  WheelCollider();
  ~WheelCollider() override;

  // Configured.
  float radius = 0.5f;
  float mass = 20.0f;
  float suspensionDistance = 0.3f;
  float spring = 35000.0f;
  float damper = 4500.0f;
  // Rest point as a fraction of travel: 0 fully extended, 1 fully compressed.
  float targetPosition = 0.5f;
  // Where tyre and suspension forces act, metres above the contact.
  float forceAppPointDistance = 0.0f;
  float wheelDampingRate = 0.25f;
  // Mount point offset in the object's local space.
  Vec3 center;
  WheelFrictionCurve forwardFriction{0.4f, 1.0f, 0.8f, 0.5f, 1.0f};
  WheelFrictionCurve sidewaysFriction{0.2f, 1.0f, 0.5f, 0.75f, 1.0f};

  // Inputs, N·m and degrees (positive steers right).
  float motorTorque() const { return motorTorque_; }
  void setMotorTorque(float torque);
  float brakeTorque() const { return brakeTorque_; }
  void setBrakeTorque(float torque);
  float steerAngle() const { return steerAngle_; }
  void setSteerAngle(float degrees);

  // Outputs of the last step.
  float rpm() const;
  bool isGrounded() const { return grounded_; }
  bool getGroundHit(WheelHit& hit) const;
  // The pose of the wheel's mesh: centre on the suspension, turned by steering and rolling.
  void getWorldPose(Vec3& position, Quat& rotation) const;
  // The body's mass this wheel carries at rest.
  float sprungMass() const { return sprungMass_; }
  RigidBody* attachedRigidbody() const;

  void describeFields(FieldVisitor& fields) override;

  // The wheel's state, kept by the world's wheel solver.
  struct Dynamics {
    float spin = 0;         // radians per second
    float rollAngle = 0;    // degrees, for the mesh
    float compression = 0;  // metres
    float slipForward = 0;  // after the last solve, for the next step's grip
    float slipSideways = 0;
    float stillSeconds = 0;
    bool holding = false;
    bool poseValid = false;
    float travel = 0;  // from the mount point down to the wheel centre
    Vec3 holdAnchor;   // where a holding wheel stopped
    // Mount point relative to the body's centre of mass, and when it was measured.
    Vec3 mountLocal;
    std::uint64_t mountStamp = ~0ull;
  };
  Dynamics& dynamics() { return dynamics_; }
  void setSprungMass(float kilograms) { sprungMass_ = kilograms; }
  void setGround(bool grounded, const WheelHit& hit) {
    grounded_ = grounded;
    hit_ = hit;
  }
  // Inputs changed since the body was last woken for them.
  bool takeInputChanged();

 protected:
  void onEnable() override;
  void onDisable() override;

 private:
  void inputChanged();

  float motorTorque_ = 0;
  float brakeTorque_ = 0;
  float steerAngle_ = 0;
  float sprungMass_ = 0;
  bool grounded_ = false;
  bool inputChanged_ = false;
  WheelHit hit_;
  Dynamics dynamics_;
  bool registered_ = false;
};

}  // namespace platform
