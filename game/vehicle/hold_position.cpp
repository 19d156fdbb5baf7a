/*
 * Each frame measures the suspension from the collider's ground hit, eases compression towards it,
 * then writes the mesh's position and rotation and, last, the tilt of the collider's own object.
 * The compression and rolling angle carry over from frame to frame.
 */
#include "game/vehicle/hold_position.h"

#include "platform/core/engine.h"
#include "platform/core/fields.h"
#include "platform/physics/wheel_collider.h"

namespace game {

void HoldPosition::describeFields(platform::FieldVisitor& fields) {
  fields("wheelModel", wheelModel);
  fields("compression", compression);
  fields("camber", camber);
}

void HoldPosition::start() {
  wheelCollider = getComponent<platform::WheelCollider>();
}

void HoldPosition::update() {
  WheelAlign();
}

// A wheel in the air aims at the suspension distance itself: a length used as the fraction, so
// the mesh hangs the way the car's designers tuned it to.
float HoldPosition::targetCompression() const {
  platform::WheelHit hit;
  if (!wheelCollider->getGroundHit(hit)) {
    return wheelCollider->suspensionDistance;
  }
  const platform::Transform& own = transform();
  float reach = platform::Vec3::dot(own.position() - hit.point, own.up()) -
                wheelCollider->radius * own.lossyScale().y;
  // 1 is fully compressed and 0 fully extended: with a scaled radius of 0.35, a hit 0.40 below and
  // a suspension distance of 0.2, reach is 0.05 and the result 0.75.
  return 1 - reach / wheelCollider->suspensionDistance;
}

void HoldPosition::WheelAlign() {
  // Without a mesh the component turns itself off for good, while a missing collider only skips
  // the frame.
  if (!wheelModel) {
    setEnabled(false);
    return;
  }
  if (!wheelCollider) {
    return;
  }
  platform::Transform& own = transform();
  float frameTime = platform::Time::deltaTime();
  compression =
      platform::mathf::lerp(compression, targetCompression(), frameTime * kCompressionEasing);
  float travel = wheelCollider->suspensionDistance;
  // Compression 0.75 over a travel of 0.2 puts the mesh 0.05 below the collider's object.
  wheelModel->setPosition(own.position() + own.up() * ((compression - 1) * travel));
  wheelRotation += wheelCollider->rpm() * kDegreesPerSecondPerRpm * frameTime;
  platform::Quat ownRotation = own.rotation();
  wheelModel->setRotation(ownRotation * platform::Quat::euler(wheelRotation,
                                                              wheelCollider->steerAngle(),
                                                              ownRotation.z));
  float tilt = own.localPosition().x > 0 ? camber : -camber;
  own.setLocalRotation(platform::Quat::angleAxis(tilt, platform::Vec3::forward()));
}

}  // namespace game
