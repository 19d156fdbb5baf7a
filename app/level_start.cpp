/*
 * Links the command line and the window to the game's own state. The level choice goes into the
 * progress store first, and the level registry is told once the gameplay scene exists. The
 * remaining functions read the running level afresh at each call and keep nothing between calls.
 */
#include "app/level_start.h"

#include "game/state/custom_player_prefs.h"
#include "game/state/game_manager.h"
#include "game/state/general.h"
#include "game/state/level_outcome.h"
#include "game/vehicle/car_controller.h"
#include "platform/core/scene_object.h"
#include "platform/store/progress.h"

namespace app {

// A refusal leaves the store untouched. The first level skips the lock test, having no level
// before it.
bool storeLevelChoice(int level, std::string& error) {
  if (level < kFirstLevel || level > kLastLevel) {
    error = "--level needs a level from 1 to 45, not " + std::to_string(level);
    return false;
  }
  if (level > kFirstLevel &&
      platform::Progress::getInt(game::keys::completionKey(level - 1)) != 1) {
    error = "level " + std::to_string(level) + " is locked";
    return false;
  }
  platform::Progress::setInt(game::keys::kLevelNumber, level - 1);
  return true;
}

// The registry takes the level counted from 1, as text, while the store counts from 0: level 5 is
// "5" here and 4 there. Without a registry nothing happens.
void handLevelToRegistry(int level) {
  if (game::GameManager* registry = game::GameManager::instance.get().get()) {
    registry->LevelBeingPlayed = std::to_string(level);
  }
}

LevelSummary summariseLevel() {
  game::LevelOutcome now = game::currentOutcome();
  LevelSummary summary{now.level, std::string(game::outcomeName(now.outcome)), now.stars,
                       now.crashes, std::nullopt};
  const game::General* controller = game::General::Instance.get().get();
  // A scene without a controller or car still gives a summary, with the car left empty.
  if (controller && controller->thisCarController) {
    const platform::Transform& car = controller->thisCarController->transform();
    summary.car = CarPose{car.sceneObject().name(), car.position(), car.eulerAngles().y};
  }
  return summary;
}

void pauseLevelOnInterruption() {
  game::General* controller = game::General::Instance.get().get();
  // Visible driving controls are the sign that the player is driving.
  if (controller && controller->mainControls && controller->mainControls->activeInHierarchy()) {
    controller->PauseGameButton();
  }
}

bool levelEnded() {
  return game::currentOutcome().outcome != game::Outcome::running;
}

}  // namespace app
