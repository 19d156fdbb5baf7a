/*
 * Ties each vehicle component type to a fixed name in the registry it is given. The strings are
 * what scene files refer to, so renaming a class must leave its string alone, or existing scenes
 * no longer match it. A new component of this folder needs its own line here.
 */
#include "game/vehicle/vehicle_components.h"

#include "game/vehicle/car_controller.h"
#include "game/vehicle/child_wheels.h"
#include "game/vehicle/get_ground_hit_script.h"
#include "game/vehicle/hold_position.h"
#include "game/vehicle/paint.h"
#include "game/vehicle/play_car_engine_sound.h"
#include "game/vehicle/reset_car_position.h"
#include "game/vehicle/start_engine.h"
#include "game/vehicle/temp_script.h"
#include "game/vehicle/turn_loop_engine.h"
#include "platform/scene/component_registry.h"

namespace game {

void registerVehicleComponents(platform::ComponentRegistry& registry) {
  registry.add<CarController>("CarController");
  registry.add<HoldPosition>("HoldPosition");
  registry.add<GetGroundHitScript>("GetGroundHitScript");
  registry.add<ChildWheels>("ChildWheels");
  registry.add<StartEngine>("StartEngine");
  registry.add<PlayCarEngineSound>("PlayCarEngineSound");
  registry.add<TurnLoopEngine>("TurnLoopEngine");
  registry.add<TempScript>("TempScript");
  registry.add<Paint>("Paint");
  registry.add<ResetCarPosition>("ResetCarPosition");
}

}  // namespace game
