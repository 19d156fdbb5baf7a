/*
 * Polls the class-wide stuck and level flags each frame, so it needs no reference to the wheel
 * that raised them. Complete latches on the first stuck wheel, after which update returns at once.
 */
#include "game/vehicle/child_wheels.h"

#include "game/state/game_manager.h"
#include "game/state/level_controls.h"
#include "game/vehicle/get_ground_hit_script.h"
#include "game/vehicle/hold_position.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/core/transform.h"

namespace game {
namespace {

// Walks the tree itself so the frame step allocates nothing.
void freezeWheelMeshes(platform::Transform& node) {
  if (auto* wheel = node.getComponent<HoldPosition>()) {
    wheel->setEnabled(false);
  }
  for (platform::Transform* child : node.children()) {
    freezeWheelMeshes(*child);
  }
}

}  // namespace

void ChildWheels::update() {
  if (Complete) {
    return;
  }
  if (GetGroundHitScript::Stuck) {
    platform::Log::info("Wheels Stuck");
    Complete = true;
    // If the game is already over for another reason, no second death is counted; Complete is set
    // either way.
    if (!LevelControls::gameOver) {
      platform::Log::info("GameOver");
      LevelControls::gameOver = true;
      if (GameManager* registry = GameManager::instance.get().get()) {
        ++registry->deathCount;
      }
    }
  }
  if (LevelControls::levelComplete) {
    freezeWheelMeshes(transform());
  }
}

}  // namespace game
