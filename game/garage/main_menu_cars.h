#pragma once

// The menu's car display: as soon as the menu is built, the model of the chosen car is shown
// (the Vantor when the stored choice names no car).

#include <string_view>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/scene_object.h"

namespace game {

class MainMenuCars final : public platform::Component {
 public:
  platform::Ref<platform::SceneObject> Vantor;
  platform::Ref<platform::SceneObject> Jeep;
  platform::Ref<platform::SceneObject> Mustang;

  MainMenuCars() { updatable_ = false; }

  void describeFields(platform::FieldVisitor& fields) override;

  // Activates the one matching model and leaves the other two as the scene has them.
  void ManageCars(std::string_view car);

 protected:
  void awake() override;
};

}  // namespace game
