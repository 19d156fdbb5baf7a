#pragma once

// The garage camera: circles the car on show at a fixed radius and looks at it. Sideways drags
// turn the view around the car, vertical drags tilt it between a low and a high angle; while
// the finger moves the camera follows with some lag, and after the finger lifts it keeps
// easing into the dragged-to pose. The garage points it at another car by setting `target`
// and calling Perofrm once.

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/core/transform.h"

namespace platform {
template <class T>
class ComponentTypeBuilder;
}  // namespace platform

namespace game {

class RotateCameraAround final : public platform::Component {
 public:
  static constexpr float kDefaultDistance = 5.6f;
  static constexpr float kDefaultHeight = 1;
  static constexpr float kDefaultSpeed = 10;
  static constexpr float kDefaultMinTilt = 5;
  static constexpr float kDefaultMaxTilt = 40;
  static constexpr float kDefaultSlerpRate = 2.7f;
  // The easing after release runs at this rate whatever SlerpRate a scene gives.
  static constexpr float kReleaseEasingRate = 2.7f;
  // Pointer movement to degrees.
  static constexpr float kDragScale = 0.02f;
  static constexpr float kFullTurn = 360;
  static constexpr const char* kPerformLine = "PerformCalled";
  static constexpr const char* kMouseUpLine = "AfterMosuseUpCalled";

  platform::Ref<platform::Transform> target;
  float distance = kDefaultDistance;
  float Height = kDefaultHeight;
  float xSpeed = kDefaultSpeed;
  float ySpeed = kDefaultSpeed;
  float yMinLimit = kDefaultMinTilt;
  float yMaxLimit = kDefaultMaxTilt;
  float SlerpRate = kDefaultSlerpRate;
  // Extra downward tilt of the camera, degrees.
  float PitchAngle = 0;
  bool DoAfterRotation = false;

  void describeFields(platform::FieldVisitor& fields) override;
  static void describeOperations(platform::ComponentTypeBuilder<RotateCameraAround>& type);

  void Perofrm();
  void AfterMouseUp();
  void SetCamInitial();
  static float ClampAngle(float angle, float min, float max);

  // The wanted orbit yaw and tilt, degrees.
  float wantedYaw() const { return x; }
  float wantedTilt() const { return y; }

 protected:
  void start() override;
  void update() override;

 private:
  void readDrag();
  void easeOnOrbit(float rate);

  float x = 0;
  float y = 0;
};

}  // namespace game
