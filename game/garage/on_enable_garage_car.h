#pragma once

// On each car of the garage: whenever the car is put on show it tells the garage which car is
// on display and has the lock and buttons set for it.

#include "platform/core/component.h"
#include "platform/core/object.h"

namespace game {

class ManageCarBought;
class SelectCar;

class OnEnableGarageCar final : public platform::Component {
 public:
  platform::Ref<ManageCarBought> MBA;
  platform::Ref<SelectCar> SC;

  OnEnableGarageCar() { updatable_ = false; }

  void describeFields(platform::FieldVisitor& fields) override;

 protected:
  void onEnable() override;
};

}  // namespace game
