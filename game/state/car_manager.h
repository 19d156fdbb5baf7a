#pragma once

// Activates the car the player chose, as soon as the gameplay scene is built, so that only that
// car is active when the scene's components first run.

#include <string_view>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/scene_object.h"

namespace game {

class CarManager final : public platform::Component {
 public:
  static constexpr std::string_view kVantor = "Vantor";
  static constexpr std::string_view kJeep = "Jeep";
  static constexpr std::string_view kMustang = "Mustang";

  platform::Ref<platform::SceneObject> Jeep;
  platform::Ref<platform::SceneObject> Vantor;
  platform::Ref<platform::SceneObject> Mustang;

  void describeFields(platform::FieldVisitor& fields) override;

 protected:
  void awake() override;
};

}  // namespace game
