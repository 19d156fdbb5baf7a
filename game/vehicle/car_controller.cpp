#include "game/vehicle/car_controller.h"

#include "game/state/general.h"
#include "platform/core/fields.h"

namespace game {

void CarController::describeFields(platform::FieldVisitor& fields) {
  fields("thisController", thisController, {"buttons", "steering", "tilt"});
}

void CarController::start() {
  // The control method chosen at the end of the opening flight reaches the car through this.
  if (General* level = General::Instance.get().get()) {
    level->thisCarController = this;
  }
  reverse = false;
}

}  // namespace game
