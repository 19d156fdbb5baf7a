#include "game/cameras/rotate_camera_around.h"

#include "platform/core/engine.h"
#include "platform/core/fields.h"
#include "platform/core/log.h"
#include "platform/input/input.h"
#include "platform/scene/component_registry.h"

namespace game {

void RotateCameraAround::describeFields(platform::FieldVisitor& fields) {
  fields("target", target);
  fields("distance", distance);
  fields("Height", Height);
  fields("xSpeed", xSpeed);
  fields("ySpeed", ySpeed);
  fields("yMinLimit", yMinLimit);
  fields("yMaxLimit", yMaxLimit);
  fields("SlerpRate", SlerpRate);
  fields("PitchAngle", PitchAngle);
  fields("DoAfterRotation", DoAfterRotation);
}

void RotateCameraAround::describeOperations(
    platform::ComponentTypeBuilder<RotateCameraAround>& type) {
  type.operation("Perofrm", &RotateCameraAround::Perofrm)
      .operation("AfterMouseUp", &RotateCameraAround::AfterMouseUp)
      .operation("SetCamInitial", &RotateCameraAround::SetCamInitial);
}

void RotateCameraAround::start() {
  platform::Vec3 angles = transform().eulerAngles();
  x = angles.y;
  y = angles.x;
  DoAfterRotation = false;
}

void RotateCameraAround::update() {
  if (DoAfterRotation && target) {
    easeOnOrbit(kReleaseEasingRate);
  }
}

void RotateCameraAround::Perofrm() {
  platform::Log::info(kPerformLine);
  DoAfterRotation = false;
  if (!target) {
    return;
  }
  readDrag();
  easeOnOrbit(SlerpRate);
}

void RotateCameraAround::AfterMouseUp() {
  platform::Log::info(kMouseUpLine);
  DoAfterRotation = true;
}

// Places the camera on the orbit at once, level with the orbit point and without the extra
// tilt.
void RotateCameraAround::SetCamInitial() {
  if (!target) {
    return;
  }
  readDrag();
  platform::Quat rotation = platform::Quat::euler(y, x, 0);
  transform().setPosition(target->position() + rotation * platform::Vec3{0, 0, -distance});
  transform().setRotation(rotation);
}

float RotateCameraAround::ClampAngle(float angle, float min, float max) {
  if (angle < -kFullTurn) {
    angle += kFullTurn;
  }
  if (angle > kFullTurn) {
    angle -= kFullTurn;
  }
  return platform::mathf::clamp(angle, min, max);
}

// A larger radius turns faster for the same drag, so the car seems to turn under the finger.
void RotateCameraAround::readDrag() {
  x += platform::Input::getAxis(platform::kMouseXAxis) * xSpeed * distance * kDragScale;
  y -= platform::Input::getAxis(platform::kMouseYAxis) * ySpeed * kDragScale;
  y = ClampAngle(y, yMinLimit, yMaxLimit);
}

// The easing starts from the camera's own rotation, which already carries the extra tilt of
// the step before, so a non-zero PitchAngle settles lower than y + PitchAngle.
void RotateCameraAround::easeOnOrbit(float rate) {
  platform::Transform& camera = transform();
  float fraction = platform::mathf::clamp01(platform::Time::deltaTime() * rate);
  platform::Quat rotation =
      platform::Quat::slerp(camera.rotation(), platform::Quat::euler(y, x, 0), fraction);
  platform::Vec3 angles = rotation.eulerAngles();
  camera.setPosition(target->position() + rotation * platform::Vec3{0, Height, -distance});
  camera.setRotation(platform::Quat::euler(angles.x + PitchAngle, angles.y, angles.z));
}

}  // namespace game
