#include "game/mechanics/collision_effect.h"

#include "platform/core/engine.h"
#include "platform/core/fields.h"
#include "platform/render/camera.h"

namespace game {

void CollisionEffect::describeFields(platform::FieldVisitor& fields) {
  fields("Car", Car);
  fields("Distance", Distance);
  fields("Height", Height);
  fields("cam", cam);
  fields("SlerpRate", SlerpRate);
}

void CollisionEffect::onEnable() {
  if (!cam || !Car) {
    setEnabled(false);
    return;
  }
  platform::Vec3 facing = transform().eulerAngles();
  Rotation1 = platform::Quat::euler(facing.x, facing.y + kHalfTurn, facing.z);
}

// Each frame covers the same fraction of what is left of the turn, so the swing slows down.
void CollisionEffect::lateUpdate() {
  if (!Car) {
    return;
  }
  platform::Vec3 offset{0, Height, -Distance};
  platform::Transform& camera = transform();
  Rotation =
      platform::Quat::slerp(camera.rotation(), Rotation1, SlerpRate * platform::Time::deltaTime());
  camera.setRotation(Rotation);
  camera.setPosition(Car->transform().position() + Rotation * offset);
}

}  // namespace game
