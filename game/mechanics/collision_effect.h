#pragma once

// The crash camera swing, enabled on the gameplay camera when the level is lost. For now only
// its enabled state is used; the swing itself comes with the crash effects.

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/scene_object.h"

namespace game {

class CollisionEffect final : public platform::Component {
 public:
  // The car to circle; the car sets it when it first runs.
  platform::Ref<platform::SceneObject> Car;

  void describeFields(platform::FieldVisitor& fields) override;
};

}  // namespace game
