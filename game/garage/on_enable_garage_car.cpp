/*
 * Passes the tag of its own object to SelectCar and ManageCarBought on enable, so the tag must be
 * one of the garage car names.
 */
#include "game/garage/on_enable_garage_car.h"

#include "game/garage/manage_car_bought.h"
#include "game/garage/select_car.h"
#include "platform/core/fields.h"

namespace game {

void OnEnableGarageCar::describeFields(platform::FieldVisitor& fields) {
  fields("MBA", MBA);
  fields("SC", SC);
}

void OnEnableGarageCar::onEnable() {
  const std::string& car = sceneObject().tag();
  if (SC) {
    SC->CurrentCar = car;
  }
  if (MBA) {
    MBA->CheckIfBought(car);
  }
}

}  // namespace game
