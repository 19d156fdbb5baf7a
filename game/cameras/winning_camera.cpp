/*
 * Runs a shot in two phases: enabling fixes a goal height, the following frames ease the camera up
 * to it, and once it is close enough the camera orbits Target until the next enabling.
 */
#include "game/cameras/winning_camera.h"

#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/fields.h"
#include "platform/core/math.h"

namespace game {

void WinningCamera::describeFields(platform::FieldVisitor& fields) {
  fields("Target", Target);
  fields("Speed", Speed);
  fields("RotateSpeed", RotateSpeed);
  fields("HeightToMove", HeightToMove);
}

// Each time the shot starts it rises from wherever the camera is at that moment.
void WinningCamera::onEnable() {
  MoveUp = true;
  Y_PointoMove = transform().position().y + HeightToMove;
}

void WinningCamera::lateUpdate() {
  if (!Target) {
    return;
  }
  platform::Transform& camera = transform();
  float dt = platform::Time::deltaTime();
  if (MoveUp) {
    platform::Vec3 position = camera.position();
    if (std::fabs(position.y - Y_PointoMove) <= kRiseEndTolerance) {
      MoveUp = false;
      return;
    }
    platform::Vec3 top{position.x, Y_PointoMove, position.z};
    // Covers a fraction of the height still left, so steps shrink: with Speed 2 and a 0.02 s
    // frame, a gap of 5 closes by 0.2.
    camera.setPosition(platform::Vec3::lerp(position, top, dt * Speed));
  } else {
    camera.rotateAround(Target->position(), Target->up(), RotateSpeed * dt);
  }
  camera.lookAt(*Target);
}

}  // namespace game
