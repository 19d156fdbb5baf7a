#include "game/cameras/top_down_camera.h"

#include "platform/core/engine.h"
#include "platform/core/fields.h"
#include "platform/core/math.h"

namespace game {

void TopDownCamera::describeFields(platform::FieldVisitor& fields) {
  fields("Target", Target);
  fields("height", height);
  fields("distance", distance);
  fields("ForwardModeCheck", ForwardModeCheck);
  fields("TurnSpeed", TurnSpeed);
}

void TopDownCamera::lateUpdate() {
  if (!Target) {
    return;
  }
  if (ForwardModeCheck) {
    ForwardMode();
  } else {
    ReverseMode();
  }
}

void TopDownCamera::ForwardMode() {
  float yaw = Target->eulerAngles().y;
  easeTowards(yaw, yaw);
}

// The offset still follows the car's own heading: with a negative distance the camera stands
// behind the car, on the side it is backing towards.
void TopDownCamera::ReverseMode() {
  float yaw = Target->eulerAngles().y;
  easeTowards(yaw + kReverseViewTurn, yaw);
}

void TopDownCamera::easeTowards(float viewYaw, float carYaw) {
  float fraction = platform::Time::deltaTime() * TurnSpeed;
  // Nothing to ease: leave the pose exactly as it is rather than renormalising it.
  if (fraction <= 0) {
    return;
  }
  platform::Transform& camera = transform();
  platform::Quat wantedRotation = platform::Quat::euler(kStraightDownPitch, viewYaw, 0);
  platform::Vec3 wantedPosition = Target->position() + platform::Quat::euler(0, carYaw, 0) *
                                                           platform::Vec3{0, height, distance};
  camera.setRotation(platform::Quat::lerp(camera.rotation(), wantedRotation, fraction));
  camera.setPosition(platform::Vec3::lerp(camera.position(), wantedPosition, fraction));
}

}  // namespace game
