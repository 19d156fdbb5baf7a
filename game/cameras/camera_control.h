#pragma once

// The driving camera rig. The camera follows a pivot inside the car (its camera point) from
// behind, easing its yaw and height towards the pivot's; a drag on the touchpad turns the pivot
// so the view swings around the car, a two-finger pinch in the upper part of the screen zooms,
// and the reset button turns the pivot back home: behind the car in forward gear, in front of
// it looking back along the car in reverse gear.

#include <string_view>

#include "platform/core/class_state.h"
#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/scene_object.h"
#include "platform/core/transform.h"

namespace platform {
template <class T>
class ComponentTypeBuilder;
}  // namespace platform

namespace game {

class SteeringWheel;

class CameraControl final : public platform::Component {
 public:
  static constexpr float kDefaultHeight = 5;
  static constexpr float kDefaultDistance = 10;
  static constexpr float kDefaultHeightDamping = 2;
  static constexpr float kDefaultRotationDamping = 3;
  static constexpr float kDefaultPerspectiveZoomSpeed = 0.1f;
  static constexpr float kDefaultXSpeed = 80;
  // Degrees of pivot yaw per touchpad unit and unit of m_XSpeed; negative so that a drag to
  // the right swings the camera to the car's right.
  static constexpr float kTouchpadTurnScale = -0.008f;
  static constexpr std::string_view kTouchpadName = "Touchpad0";
  // Pivot yaw of the home view in each gear.
  static constexpr float kForwardHomeYaw = 0;
  static constexpr float kReverseHomeYaw = 180;
  // A pinch only zooms above this line (pixels from the bottom edge), clear of the pedals
  // and the steering wheel.
  static constexpr float kPinchLowestScreenHeight = 400;
  static constexpr float kMinimumFieldOfView = 20;
  static constexpr float kMaximumFieldOfView = 60;
  // The second level's hint shows how to turn the camera; it goes once the player has.
  static constexpr int kSecondLevelIndex = 1;
  static constexpr float kTutorialHideDelaySeconds = 2;

  // The live rig; the reverse button turns its pivot through it.
  static inline platform::ClassWide<platform::Ref<CameraControl>> instance;

  // Held steering wheel: two fingers are steering, not pinching.
  platform::Ref<SteeringWheel> Steering;
  // The point the camera follows and looks at.
  platform::Ref<platform::Transform> target;
  // The pivot turned by the touchpad and by ResetCam; the car's camera point, as `target`.
  platform::Ref<platform::Transform> cameraPoint;
  // The car's own transform; the car sets it when it first runs.
  platform::Ref<platform::Transform> DriveableCar;
  int backCameraHeight = static_cast<int>(kDefaultHeight);
  int backCameraDistance = static_cast<int>(kDefaultDistance);
  // Working copies of backCameraHeight and backCameraDistance, refreshed every frame.
  float height = kDefaultHeight;
  float distance = kDefaultDistance;
  float heightDamping = kDefaultHeightDamping;
  float rotationDamping = kDefaultRotationDamping;
  // Degrees of field of view per pixel of pinch movement.
  float perspectiveZoomSpeed = kDefaultPerspectiveZoomSpeed;
  float m_XSpeed = kDefaultXSpeed;
  // The pivot's yaw in degrees relative to its parent. Never wrapped: a full turn by hand
  // reads 360, and the reset button stays up although the view looks home again.
  float rotVal = 0;
  bool rotatingCamera = false;
  platform::Ref<platform::SceneObject> CameraResetButton;
  platform::Ref<platform::SceneObject> second_level_tutorial;

  void describeFields(platform::FieldVisitor& fields) override;
  static void describeOperations(platform::ComponentTypeBuilder<CameraControl>& type);

  void Perform();
  void EnableCameraRotation();
  void DisableCameraRotation();
  void ResetCam();
  void HideShowResetButton();
  void disable_tutorial();

 protected:
  void awake() override;
  void update() override;
  void lateUpdate() override;

 private:
  bool pinchAllowed() const;
  void pinchZoom();
  void follow();
  float homeYaw() const;
  bool secondLevelHintShown() const;
};

}  // namespace game
