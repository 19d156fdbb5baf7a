#pragma once

// The overhead camera: looks straight down on the car, the car's heading pointing up the screen
// in forward gear and down it in reverse gear, easing towards that pose each frame. The camera
// button swaps it with the driving camera rig; the level controller writes which way it faces
// and how far along the car's heading it stands.

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/transform.h"

namespace game {

class TopDownCamera final : public platform::Component {
 public:
  static constexpr float kDefaultHeight = 10;
  static constexpr float kDefaultDistance = 5;
  static constexpr float kStraightDownPitch = 90;
  // Reverse mode turns the view about the vertical so the car drives up the screen backwards.
  static constexpr float kReverseViewTurn = 180;

  // The car looked down on; the car sets it when it first runs.
  platform::Ref<platform::Transform> Target;
  // Height of the camera above the car, world units.
  float height = kDefaultHeight;
  // Offset along the car's heading: positive ahead of the car's origin, negative behind it.
  float distance = kDefaultDistance;
  // Forward mode when set, reverse mode when clear.
  bool ForwardModeCheck = true;
  // Rate of both easings, per second; 0 holds the camera where it is.
  float TurnSpeed = 0;

  void describeFields(platform::FieldVisitor& fields) override;

  void ForwardMode();
  void ReverseMode();

 protected:
  void lateUpdate() override;

 private:
  void easeTowards(float viewYaw, float carYaw);
};

}  // namespace game
