#pragma once

// On the garage camera: when the garage opens, shows the car stored in "CurrentCar" (the
// Vantor, stored as the choice, when the stored text names no car), aims the orbit camera at
// it and shows the chosen label.

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/scene_object.h"
#include "platform/core/transform.h"

namespace game {

class RotateCameraAround;

class SelectCarOnStartup final : public platform::Component {
 public:
  platform::Ref<platform::Transform> Vantor;
  platform::Ref<platform::Transform> Jeep;
  platform::Ref<platform::Transform> Mustang;
  // Circled while the Mustang is shown; the other cars are circled around their own origin.
  platform::Ref<platform::Transform> MustangcameraPoint;
  platform::Ref<platform::SceneObject> SelectTextobj;

  void describeFields(platform::FieldVisitor& fields) override;

 protected:
  void start() override;

 private:
  void show(const platform::Ref<platform::Transform>& car,
            const platform::Ref<platform::Transform>& cameraTarget);

  platform::Ref<RotateCameraAround> RCA;
};

}  // namespace game
