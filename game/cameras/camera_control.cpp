/*
 * Drives the follow camera in two steps per frame: update handles the pinch zoom, and lateUpdate
 * moves the camera behind its target and refreshes the reset button. Touchpad drags arrive
 * separately through Perform, which turns the car's camera point rather than the camera; the
 * camera then eases after it in follow. rotVal links the two sides: Perform adds to it, ResetCam
 * sets it to the home yaw of the current gear, and HideShowResetButton compares it with that yaw.
 */
#include "game/cameras/camera_control.h"

#include "game/controls/steering_wheel.h"
#include "game/state/custom_player_prefs.h"
#include "game/state/level_controls.h"
#include "platform/core/engine.h"
#include "platform/core/fields.h"
#include "platform/core/math.h"
#include "platform/input/input.h"
#include "platform/render/camera.h"
#include "platform/scene/component_registry.h"
#include "platform/store/progress.h"
#include "platform/ui/touchpad.h"

namespace game {
namespace {

bool inReverseGear() {
  LevelControls* level = LevelControls::current.get().get();
  // Without a live level the car counts as being in forward gear.
  return level && level->reverseGear;
}

}  // namespace

void CameraControl::describeFields(platform::FieldVisitor& fields) {
  fields("Steering", Steering);
  fields("target", target);
  fields("cameraPoint", cameraPoint);
  fields("DriveableCar", DriveableCar);
  fields("backCameraHeight", backCameraHeight);
  fields("backCameraDistance", backCameraDistance);
  // height and distance are overwritten by follow from the two integers above, so a lasting change
  // has to go into those.
  fields("height", height);
  fields("distance", distance);
  fields("heightDamping", heightDamping);
  fields("rotationDamping", rotationDamping);
  fields("perspectiveZoomSpeed", perspectiveZoomSpeed);
  fields("m_XSpeed", m_XSpeed);
  fields("rotVal", rotVal);
  fields("rotatingCamera", rotatingCamera);
  fields("CameraResetButton", CameraResetButton);
  fields("second_level_tutorial", second_level_tutorial);
}

void CameraControl::describeOperations(platform::ComponentTypeBuilder<CameraControl>& type) {
  type.operation("Perform", &CameraControl::Perform)
      .operation("EnableCameraRotation", &CameraControl::EnableCameraRotation)
      .operation("DisableCameraRotation", &CameraControl::DisableCameraRotation)
      .operation("ResetCam", &CameraControl::ResetCam)
      .operation("HideShowResetButton", &CameraControl::HideShowResetButton)
      .operation("disable_tutorial", &CameraControl::disable_tutorial);
}

void CameraControl::awake() {
  // The first rig to wake keeps the slot; a later one leaves it alone.
  if (!instance.get()) {
    instance = this;
  }
}

void CameraControl::EnableCameraRotation() {
  rotatingCamera = true;
}

void CameraControl::DisableCameraRotation() {
  rotatingCamera = false;
}

// Bound to the touchpad's drag, so it turns the pivot even while another camera drives.
void CameraControl::Perform() {
  if (!rotatingCamera) {
    return;
  }
  float movement = platform::Touchpad::axis(kTouchpadName, platform::TouchpadAxis::horizontal);
  // A movement of 10 at the default speed of 80 turns the pivot by 10 * 80 * -0.008 = -6.4
  // degrees.
  rotVal += movement * m_XSpeed * kTouchpadTurnScale;
  if (cameraPoint) {
    cameraPoint->setLocalEulerAngles({0, rotVal, 0});
  }
  if (platform::Progress::getInt(keys::kLevelNumber) == kSecondLevelIndex &&
      secondLevelHintShown()) {
    // Drags made before the hint goes each schedule another call, which does no harm, since hiding
    // it twice changes nothing.
    invoke([this] { disable_tutorial(); }, kTutorialHideDelaySeconds);
  }
}

bool CameraControl::secondLevelHintShown() const {
  return second_level_tutorial && second_level_tutorial->activeSelf();
}

void CameraControl::disable_tutorial() {
  if (second_level_tutorial) {
    second_level_tutorial->setActive(false);
  }
}

float CameraControl::homeYaw() const {
  return inReverseGear() ? kReverseHomeYaw : kForwardHomeYaw;
}

void CameraControl::ResetCam() {
  // Unlike Perform, a reset is ignored while this rig is disabled.
  if (!enabled()) {
    return;
  }
  bool reverse = inReverseGear();
  if (cameraPoint && DriveableCar) {
    platform::Vec3 car = DriveableCar->eulerAngles();
    if (reverse) {
      car.y += kReverseHomeYaw;
    }
    // Set in world space from the car, which also clears any pitch or roll the pivot had relative
    // to it.
    cameraPoint->setRotation(platform::Quat::euler(car));
  }
  rotVal = reverse ? kReverseHomeYaw : kForwardHomeYaw;
}

void CameraControl::HideShowResetButton() {
  if (CameraResetButton) {
    // Exact comparison works because ResetCam assigns the same constants. A gear change alone also
    // shows the button: a rotVal of 0 differs from the reverse home of 180.
    CameraResetButton->setActive(rotVal != homeYaw());
  }
}

void CameraControl::update() {
  if (!pinchAllowed()) {
    return;
  }
  // A second finger ends the drag, so Perform does nothing until EnableCameraRotation is called
  // again.
  rotatingCamera = false;
  pinchZoom();
}

bool CameraControl::pinchAllowed() const {
  if (platform::Input::touchCount() != 2) {
    return false;
  }
  if (Steering && Steering->isSteeringPressed) {
    return false;
  }
  const LevelControls* level = LevelControls::current.get().get();
  // With no level there are no pedals or buttons to be holding, so the pinch is allowed.
  return !level || !(level->isGUIButtonPressed || level->isRightButtonPressed ||
                     level->isGasPressed || level->isBrakePressed);
}

void CameraControl::pinchZoom() {
  const platform::Touch& first = platform::Input::getTouch(0);
  const platform::Touch& second = platform::Input::getTouch(1);
  // Both fingers must be above the line; one at exactly 400 pixels blocks the zoom.
  if (first.position.y <= kPinchLowestScreenHeight ||
      second.position.y <= kPinchLowestScreenHeight) {
    return;
  }
  platform::Camera* camera = getComponent<platform::Camera>();
  if (!camera) {
    return;
  }
  platform::Vec2 firstBefore = first.position - first.deltaPosition;
  platform::Vec2 secondBefore = second.position - second.deltaPosition;
  float spreadBefore = (firstBefore - secondBefore).length();
  float spreadNow = (first.position - second.position).length();
  // Spreading the fingers narrows the view: from 200 to 260 pixels apart at 0.1 gives -6, so 60
  // degrees become 54.
  float fieldOfView = camera->fieldOfView() + (spreadBefore - spreadNow) * perspectiveZoomSpeed;
  camera->setFieldOfView(
      platform::mathf::clamp(fieldOfView, kMinimumFieldOfView, kMaximumFieldOfView));
}

void CameraControl::lateUpdate() {
  // Without a target the reset button is not refreshed either.
  if (!target) {
    return;
  }
  follow();
  HideShowResetButton();
}

void CameraControl::follow() {
  distance = static_cast<float>(backCameraDistance);
  height = static_cast<float>(backCameraHeight);
  float dt = platform::Time::deltaTime();
  platform::Vec3 targetPosition = target->position();
  float wantedYaw = target->eulerAngles().y;
  float wantedHeight = targetPosition.y + height;

  platform::Transform& camera = transform();
  platform::Vec3 position = camera.position();
  // The step is a share of what remains: damping 3 at 0.02 s closes 6% of the angle, so the camera
  // slows as it nears the wanted yaw.
  float yaw = platform::mathf::lerpAngle(camera.eulerAngles().y, wantedYaw, rotationDamping * dt);
  float cameraHeight = platform::mathf::lerp(position.y, wantedHeight, heightDamping * dt);

  platform::Vec3 behind = platform::Quat::euler(0, yaw, 0) * platform::Vec3::forward();
  position = targetPosition - behind * distance;
  // The offset is level, so the line above left the target's own height here; the eased height
  // must replace it before lookAt aims the camera.
  position.y = cameraHeight;
  camera.setPosition(position);
  camera.lookAt(*target);
}

}  // namespace game
