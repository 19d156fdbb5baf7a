/*
 * Holds the first GameManager in a class-wide reference and keeps its scene object across loads. A
 * later one finds the reference taken and destroys its own whole scene object, leaving the first
 * one's state untouched.
 */
#include "game/state/game_manager.h"

#include "platform/core/engine.h"
#include "platform/core/fields.h"
#include "platform/core/log.h"

namespace game {

void GameManager::describeFields(platform::FieldVisitor& fields) {
  fields("LevelBeingPlayed", LevelBeingPlayed);
  fields("LoadLevelScreen", LoadLevelScreen);
  fields("deathCount", deathCount);
}

void GameManager::MakeSingleton() {
  if (!instance.get()) {
    instance = this;
    sceneObject().keepAcrossLoads();
    return;
  }
  platform::Log::info("GameManager: destroying '" + sceneObject().name() +
                      "', a registry is already alive");
  engine().destroy(sceneObject());
}

}  // namespace game
