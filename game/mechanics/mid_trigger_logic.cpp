#include "game/mechanics/mid_trigger_logic.h"

#include <string>

#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/physics/collider.h"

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
  line_.assign("Sending Sensor Off Event ").append(other.sceneObject().name());
  platform::Log::info(line_);
  DisableSensors.raise();
}

void MidTriggerLogic::onTriggerExit(platform::Collider& other) {
  platform::Log::info("Sending Sensor On Event");
  if (isSolidObstacle(other)) {
    ReEnableSensorsNow.raise();
  }
}

}  // namespace game
