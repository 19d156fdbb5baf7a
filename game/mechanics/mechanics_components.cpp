/*
 * Ties each component class to the name scene files use for it. The one function fills the
 * registry it is given and keeps no state of its own.
 */
#include "game/mechanics/mechanics_components.h"

#include "game/mechanics/car_sensor_cut_off.h"
#include "game/mechanics/check_danger.h"
#include "game/mechanics/clock_script.h"
#include "game/mechanics/closing_barrier.h"
#include "game/mechanics/collision_effect.h"
#include "game/mechanics/detector.h"
#include "game/mechanics/floor_barrier.h"
#include "game/mechanics/make_stars_black.h"
#include "game/mechanics/mid_trigger_logic.h"
#include "game/mechanics/move_towards_parking.h"
#include "game/mechanics/parking_beacon.h"
#include "game/mechanics/respawn_allowed.h"
#include "game/mechanics/set_stars.h"
#include "game/mechanics/sphere_detection.h"
#include "game/mechanics/stars_amount_manage.h"
#include "game/mechanics/stars_to_turn_on.h"
#include "platform/scene/component_registry.h"

namespace game {

// A new component of this folder needs its header included above and a line here. Helpers that are
// not components, such as BarrierPointEvents and FindMinListVal, have no entry.
void registerMechanicsComponents(platform::ComponentRegistry& registry) {
  // The name is a separate string, so renaming a class leaves it unchanged; changing the string
  // means changing the scene files that use it.
  registry.add<MidTriggerLogic>("MidTriggerLogic");
  registry.add<CarSensorCutOff>("CarSensorCutOff");
  registry.add<MoveTowardsParking>("MoveTowardsParking");
  registry.add<SphereDetection>("SphereDetection");
  registry.add<Detector>("Detector");
  registry.add<CheckDanger>("CheckDanger");
  registry.add<ClosingBarrier>("ClosingBarrier");
  registry.add<FloorBarrier>("FloorBarrier");
  registry.add<ClockScript>("ClockScript");
  registry.add<CollisionEffect>("CollisionEffect");
  registry.add<RespawnAllowed>("RespawnAllowed");
  registry.add<StarsToTurnOn>("StarsToTurnOn");
  registry.add<SetStars>("SetStars");
  registry.add<MakeStarsBlack>("MakeStarsBlack");
  registry.add<ParkingBeacon>("ParkingBeacon");
  registry.add<StarsAmountManage>("StarsAmountManage");
}

}  // namespace game
