/*
 * Fetches the rigid body on its own object at start, then moves it in each fixed step; without a
 * body or a spot, a step does nothing.
 */
#include "game/mechanics/move_towards_parking.h"

#include "platform/core/engine.h"
#include "platform/core/fields.h"
#include "platform/physics/rigid_body.h"

namespace game {

void MoveTowardsParking::describeFields(platform::FieldVisitor& fields) {
  fields("ParkingSpot", ParkingSpot);
  fields("Speed", Speed);
}

void MoveTowardsParking::start() {
  ThisRB = getComponent<platform::RigidBody>();
}

void MoveTowardsParking::fixedUpdate() {
  if (!ThisRB || !ParkingSpot) {
    return;
  }
  platform::Vec3 spot = ParkingSpot->transform().position();
  // Scaled by the fixed step, so the pace holds at any step rate: Speed 5 with a 0.02 s step gives
  // 0.1 units.
  float stepLength = Speed * platform::Time::fixedDeltaTime();
  ThisRB->movePosition(platform::Vec3::moveTowards(ThisRB->position(), spot, stepLength));
}

}  // namespace game
