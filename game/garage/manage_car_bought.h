#pragma once

// Which cars the player owns, and what the garage shows for the car on display: the lock over
// a locked car, the unlock button in place of the select button.

#include <string_view>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/scene_object.h"

namespace platform {
template <class T>
class ComponentTypeBuilder;
}  // namespace platform

namespace game {

class ManageCarBought final : public platform::Component {
 public:
  // Stored 1 once the car is unlocked.
  static constexpr int kOwned = 1;

  platform::Ref<platform::SceneObject> LockPanel;
  platform::Ref<platform::SceneObject> SelectCarButton;
  platform::Ref<platform::SceneObject> BuyCarButton;
  platform::Ref<platform::SceneObject> CarInfo;

  ManageCarBought() { updatable_ = false; }

  void describeFields(platform::FieldVisitor& fields) override;
  static void describeOperations(platform::ComponentTypeBuilder<ManageCarBought>& type);

  void CheckForBoughtCars();
  void CheckIfBought(std::string_view CarName);

  bool jeepOwned() const { return JeepStatus; }
  bool mustangOwned() const { return MustangStatus; }

 protected:
  void awake() override;

 private:
  bool JeepStatus = false;
  bool MustangStatus = false;
};

}  // namespace game
