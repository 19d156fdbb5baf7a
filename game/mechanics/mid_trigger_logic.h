#pragma once

// The sensor cut-off zone: while a solid obstacle stands inside this trigger the reverse
// sensors are switched off, and they come back on when it leaves. Whoever listens (the sensor
// display) subscribes to the two class-wide events; the zone knows nothing of it.

#include <string>

#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/physics/contact_receiver.h"

namespace game {

class MidTriggerLogic final : public platform::Component, public platform::ContactReceiver {
 public:
  // The layer of the obstacles the reverse sensors look for.
  static constexpr int kObstacleLayer = 9;

  // A solid obstacle is inside a cut-off zone: switch the sensors off.
  static inline platform::Event DisableSensors;
  // A solid obstacle has left a cut-off zone: switch the sensors on.
  static inline platform::Event ReEnableSensorsNow;

  void onTriggerStay(platform::Collider& other) override;
  void onTriggerExit(platform::Collider& other) override;

 private:
  static bool isSolidObstacle(const platform::Collider& other);

  // The log line being written, kept so its storage is reused.
  std::string line_;
};

}  // namespace game
