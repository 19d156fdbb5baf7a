#pragma once

// The sensor cut-off zone: while a solid obstacle stands inside this trigger the reverse
// sensors are switched off, and they come back on when it leaves. Whoever listens (the sensor
// display) subscribes to the two class-wide events; the zone knows nothing of it.

#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/object.h"
#include "platform/core/scene_object.h"
#include "platform/physics/contact_receiver.h"

namespace platform {
class RigidBody;
}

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
};

// Draws a body towards a parking spot: each physics step the body is moved kinematically
// `Speed` units per second straight at the spot's position, and never past it.
class MoveTowardsParking final : public platform::Component {
 public:
  platform::Ref<platform::SceneObject> ParkingSpot;
  float Speed = 0;

  void describeFields(platform::FieldVisitor& fields) override;

 protected:
  void start() override;
  void fixedUpdate() override;

 private:
  platform::Ref<platform::RigidBody> ThisRB;
};

}  // namespace game
