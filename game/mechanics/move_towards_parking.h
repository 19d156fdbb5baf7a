#pragma once

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/scene_object.h"

namespace platform {
class RigidBody;
}

namespace game {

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
