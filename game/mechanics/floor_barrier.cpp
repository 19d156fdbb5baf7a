/*
 * Moves the block between two heights fixed in awake. Each update steps it towards the one
 * Direction picks; on arrival wait stops the movement and Switch holds the stage, then reverses
 * Direction. With the default height and speed a stroke takes 1.5 / 0.4 = 3.75 s, so a full cycle
 * with both pauses lasts about 13.5 s.
 */
#include "game/mechanics/floor_barrier.h"

#include "game/mechanics/car_layer_contact.h"
#include "platform/core/engine.h"
#include "platform/core/fields.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/physics/box_collider.h"

namespace game {

void FloorBarrier::describeFields(platform::FieldVisitor& fields) {
  fields("Speed", Speed);
  fields("Height", Height);
}

void FloorBarrier::awake() {
  InitialPosition = transform().position();
  // Height is read just here; changing it later does not move the raised position.
  FinalPosition = InitialPosition + platform::Vec3{0, Height, 0};
}

void FloorBarrier::update() {
  if (wait) {
    return;
  }
  sceneObject().setLayer(kRaisedLayer);
  platform::Vec3 target = Direction ? FinalPosition : InitialPosition;
  platform::Transform& block = transform();
  platform::Vec3 next =
      platform::Vec3::moveTowards(block.position(), target, Speed * platform::Time::deltaTime());
  block.setPosition(next);
  // The step itself is compared: reading the pose back through a parent may round it.
  if (next == target) {
    // Besides preventing a second Switch, this keeps update from putting the raised layer back on
    // a block resting down.
    wait = true;
    startSequence(Switch());
  }
}

platform::Sequence FloorBarrier::Switch() {
  platform::Log::info(Direction ? "Waiting at stage True" : "Waiting at stage False");
  if (!Direction) {
    sceneObject().setLayer(kRestingLayer);
  }
  co_await platform::WaitSeconds(kStageSeconds);
  Direction = !Direction;
  wait = false;
}

// Only a block on its way up gives way; it sinks again from its current height.
void FloorBarrier::onCollisionEnter(const platform::Collision& collision) {
  // A pending Switch would reverse a Direction changed during the wait, so a waiting block ignores
  // the car.
  if (!isOnLayer(collision, kCarLayer) || !Direction || wait) {
    return;
  }
  setBoxColliderEnabled(false);
  Direction = false;
  startSequence(ReEnableCollider());
}

platform::Sequence FloorBarrier::ReEnableCollider() {
  co_await platform::WaitSeconds(kColliderPauseSeconds);
  setBoxColliderEnabled(true);
}

void FloorBarrier::setBoxColliderEnabled(bool enabled) {
  if (auto* box = getComponent<platform::BoxCollider>()) {
    box->setEnabled(enabled);
  }
}

}  // namespace game
