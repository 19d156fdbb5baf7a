#pragma once

// The overhead camera. For now only what the level controller writes: which way it faces and
// how far along the car's heading it stands. Its follow behaviour comes with the camera work.

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/transform.h"

namespace game {

class TopDownCamera final : public platform::Component {
 public:
  static constexpr float kDefaultDistance = 5;

  // The car looked down on; the car sets it when it first runs.
  platform::Ref<platform::Transform> Target;
  // Offset along the car's heading: positive ahead of the car's origin, negative behind it.
  float distance = kDefaultDistance;
  // Forward mode when set, reverse mode when clear.
  bool ForwardModeCheck = true;

  void describeFields(platform::FieldVisitor& fields) override;
};

}  // namespace game
