/*
 * Registers SteeringWheel under the name by which scene files refer to this component.
 */
#include "game/controls/control_components.h"

#include "game/controls/steering_wheel.h"
#include "platform/scene/component_registry.h"

namespace game {

void registerControlComponents(platform::ComponentRegistry& registry) {
  registry.add<SteeringWheel>("SteeringWheel");
}

}  // namespace game
