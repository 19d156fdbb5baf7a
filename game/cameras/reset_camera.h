#pragma once

// Scenes may still carry this on a camera and bind Resetcamera to a control; it does nothing.

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/transform.h"

namespace platform {
template <class T>
class ComponentTypeBuilder;
}  // namespace platform

namespace game {

class ResetCamera final : public platform::Component {
 public:
  platform::Ref<platform::Transform> CameraPoint;
  platform::Ref<platform::Transform> Target;
  platform::Ref<platform::Transform> CameraTransform;
  float Height = 0;
  float Distance = 0;

  void describeFields(platform::FieldVisitor& fields) override;
  static void describeOperations(platform::ComponentTypeBuilder<ResetCamera>& type);

  void Resetcamera() {}
};

}  // namespace game
