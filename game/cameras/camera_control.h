#pragma once

// The driving camera rig. For now only what the level controller reaches: its enabled state,
// the point it follows and the pivot's yaw. The follow and touch behaviour come with the
// camera work.

#include "platform/core/class_state.h"
#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/transform.h"

namespace game {

class CameraControl final : public platform::Component {
 public:
  // The live rig; the reverse button turns its pivot through it.
  static inline platform::ClassWide<platform::Ref<CameraControl>> instance;

  // The point the camera follows and looks at; the reverse button turns it to face backwards.
  platform::Ref<platform::Transform> target;
  // The car's own transform; the car sets it when it first runs.
  platform::Ref<platform::Transform> DriveableCar;
  // The pivot's yaw in degrees: 0 is home in forward gear, 180 in reverse gear.
  float rotVal = 0;

  void describeFields(platform::FieldVisitor& fields) override;

 protected:
  void awake() override;
};

}  // namespace game
