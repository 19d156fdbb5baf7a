/*
 * At start, switches on the cut-off zone of each active listed car.
 */
#include "game/mechanics/car_sensor_cut_off.h"

#include "platform/core/fields.h"
#include "platform/core/transform.h"

namespace game {

void CarSensorCutOff::describeFields(platform::FieldVisitor& fields) {
  fields("Cars", Cars);
}

void CarSensorCutOff::start() {
  for (const platform::Ref<platform::SceneObject>& car : Cars) {
    // The list is read just once, so a car activated later keeps its zone as it was.
    if (!car || !car->activeInHierarchy()) {
      continue;
    }
    if (platform::Transform* zone = car->transform().find(kZoneName)) {
      zone->sceneObject().setActive(true);
    }
  }
}

}  // namespace game
