#pragma once

// Fall recovery. For now only what the car hands it when it first runs: the car, its body and
// its start pose. Putting a fallen car back comes with the level mechanics work.

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/core/scene_object.h"
#include "platform/core/transform.h"

namespace platform {
class RigidBody;
}

namespace game {

class CarController;

class ResetCarPosition final : public platform::Component {
 public:
  platform::Ref<platform::Transform> CurrentCar;
  platform::Ref<platform::SceneObject> ScrenFadePanel;
  platform::Ref<platform::RigidBody> RB;
  platform::Ref<CarController> CC;
  platform::Vec3 InitialPos;
  platform::Quat InitialRotation;

  void describeFields(platform::FieldVisitor& fields) override;
};

}  // namespace game
