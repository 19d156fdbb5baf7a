#pragma once

// A course where the tail swings close past a parked neighbour asks for the sensor cut-off zone
// each car carries beside its rear flanks: the rear sensor box, wider than the car, takes an
// obstacle alongside for one close behind, and the zone switches the sensors off while it stands
// there. The zone comes switched off with the car; this switches on the driven car's zone when
// the course is played.

#include <string_view>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/scene_object.h"

namespace game {

class CarSensorCutOff final : public platform::Component {
 public:
  // The child of each car that holds its cut-off zone.
  static constexpr std::string_view kZoneName = "SensorCutOff";

  // The cars of the scene; the one switched on is driven.
  std::vector<platform::Ref<platform::SceneObject>> Cars;

  void describeFields(platform::FieldVisitor& fields) override;

 protected:
  void start() override;
};

}  // namespace game
