#pragma once

// The crash camera: enabled on the gameplay camera when the level is lost, it swings the camera
// half a turn around the crashed car at a fixed height and distance, slowing as it nears the
// end, so the player sees the car from the other side.

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/core/scene_object.h"

namespace platform {
class Camera;
}

namespace game {

class CollisionEffect final : public platform::Component {
 public:
  static constexpr float kDefaultDistance = 5;
  static constexpr float kDefaultHeight = 3;
  static constexpr float kDefaultSlerpRate = 1;
  static constexpr float kHalfTurn = 180;

  // The car to circle; the car sets it when it first runs.
  platform::Ref<platform::SceneObject> Car;
  float Distance = kDefaultDistance;
  float Height = kDefaultHeight;
  // Only checked: the swing does not run on a camera that was never wired.
  platform::Ref<platform::Camera> cam;
  // Fraction of the remaining turn covered per second of game time.
  float SlerpRate = kDefaultSlerpRate;

  void describeFields(platform::FieldVisitor& fields) override;

  platform::Quat targetRotation() const { return Rotation1; }

 protected:
  void onEnable() override;
  void lateUpdate() override;

 private:
  platform::Quat Rotation1;
  platform::Quat Rotation;
};

}  // namespace game
