#include "game/mechanics/mid_trigger_logic.h"

#include <string>

#include "platform/core/engine.h"
#include "platform/core/fields.h"
#include "platform/core/log.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"

namespace game {

bool MidTriggerLogic::isSolidObstacle(const platform::Collider& other) {
  return other.sceneObject().layer() == kObstacleLayer && !other.isTrigger();
}

// Raised every step the obstacle stays, so a second obstacle still inside switches the sensors
// off again one step after the first one left.
void MidTriggerLogic::onTriggerStay(platform::Collider& other) {
  if (!isSolidObstacle(other)) {
    return;
  }
  platform::Log::info("Sending Sensor Off Event " + other.sceneObject().name());
  DisableSensors.raise();
}

void MidTriggerLogic::onTriggerExit(platform::Collider& other) {
  platform::Log::info("Sending Sensor On Event");
  if (isSolidObstacle(other)) {
    ReEnableSensorsNow.raise();
  }
}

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
  float stepLength = Speed * platform::Time::fixedDeltaTime();
  ThisRB->movePosition(platform::Vec3::moveTowards(ThisRB->position(), spot, stepLength));
}

}  // namespace game
