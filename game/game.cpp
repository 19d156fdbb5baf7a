/*
 * Connects the executable to the game's modules, mostly by passing calls on. The register
 * functions fill the registry and the asset tables, while the level functions choose a level
 * through chooseLevel() and read its state through currentOutcome(). The summary and the pause
 * reach the running level through General::Instance and do without it when it is unset.
 * LevelAutopilot forwards to the autopilot it owns and turns its summary into the units of the
 * report.
 */
#include "game/game.h"

#include "game/autopilot/autopilot.h"
#include "game/cameras/camera_components.h"
#include "game/controls/control_components.h"
#include "game/effects/effects_components.h"
#include "game/garage/garage_components.h"
#include "game/level/general.h"
#include "game/level/level_components.h"
#include "game/mechanics/mechanics_components.h"
#include "game/menus/menu_components.h"
#include "game/promotion/promotion_components.h"
#include "game/promotion/promotion_pictures.h"
#include "game/settings/player_settings.h"
#include "game/settings/settings_components.h"
#include "game/state/custom_player_prefs.h"
#include "game/state/game_manager.h"
#include "game/state/level_choice.h"
#include "game/state/level_outcome.h"
#include "game/state/star_total.h"
#include "game/state/state_components.h"
#include "game/tutorials/tutorial_components.h"
#include "game/vehicle/car_bodies.h"
#include "game/vehicle/car_controller.h"
#include "game/vehicle/vehicle_components.h"
#include "platform/core/scene_object.h"
#include "platform/store/progress.h"

namespace game {

void registerComponents(platform::ComponentRegistry& registry) {
  registerStateComponents(registry);
  registerLevelComponents(registry);
  registerPromotionComponents(registry);
  registerCameraComponents(registry);
  registerMechanicsComponents(registry);
  registerControlComponents(registry);
  registerVehicleComponents(registry);
  registerEffectsComponents(registry);
  registerGarageComponents(registry);
  registerTutorialComponents(registry);
  registerMenuComponents(registry);
  registerSettingsComponents(registry);
}

void applyPlayerSettings() {
  PlayerSettings::apply();
}

void registerAssets() {
  promotion_pictures::registerPromotionPictures();
  car_bodies::registerCarBodies();
}

void repairProgress() {
  repairStarTotal();
}

// error is written only when the level is refused; on success it keeps what it held.
bool storeLevelChoice(int level, std::string& error) {
  switch (chooseLevel(level)) {
    case LevelChoice::chosen:
      return true;
    case LevelChoice::noSuchLevel:
      // The range is plain text, not built from kFirstLevel and kLastLevel, so a change to those
      // must be repeated here.
      error = "--level needs a level from 1 to 45, not " + std::to_string(level);
      return false;
    case LevelChoice::locked:
      error = "level " + std::to_string(level) + " is locked";
      return false;
  }
  return false;
}

// The result is dropped, so a refusal at this point is silent; storeLevelChoice() is the call that
// reports one.
void handLevelToRegistry(int level) {
  chooseLevel(level);
}

LevelSummary summariseLevel() {
  LevelOutcome now = currentOutcome();
  LevelSummary summary{now.level, std::string(outcomeName(now.outcome)), now.stars, now.crashes,
                       std::nullopt};
  // With no controller or no car, summary.car stays empty and the rest of the summary is still
  // filled in.
  const General* controller = General::Instance.get().get();
  if (controller && controller->thisCarController) {
    const platform::Transform& car = controller->thisCarController->transform();
    summary.car = CarPose{car.sceneObject().name(), car.position(), car.eulerAngles().y};
  }
  return summary;
}

// Any outcome but running counts as the end, so a new Outcome value for a level still in play
// would need handling here.
bool levelEnded() {
  return currentOutcome().outcome != Outcome::running;
}

void pauseLevelOnInterruption() {
  General* controller = General::Instance.get().get();
  // Driving controls active in the scene are the sign that the player is driving; without them the
  // pause button is not pressed.
  if (controller && controller->mainControls && controller->mainControls->activeInHierarchy()) {
    controller->PauseGameButton();
  }
}

// The constructor and destructor are defined here because the header only declares Autopilot, and
// unique_ptr needs the whole type to delete it.
LevelAutopilot::LevelAutopilot() : pilot_(std::make_unique<autopilot::Autopilot>()) {}
LevelAutopilot::~LevelAutopilot() = default;

bool LevelAutopilot::wantsPlan() const {
  return pilot_->wantsPlan();
}
void LevelAutopilot::plan() {
  pilot_->plan();
}
void LevelAutopilot::notePlanningSeconds(double seconds) {
  pilot_->notePlanningSeconds(seconds);
}

void LevelAutopilot::beforeFrame(platform::Engine& engine,
                                 std::vector<platform::ScriptEvent>& calls) {
  pilot_->beforeFrame(engine, calls);
}

AutopilotReport LevelAutopilot::report() const {
  constexpr double kMillisecondsPerSecond = 1000;
  const autopilot::AutopilotSummary& s = pilot_->summary();
  // Values are matched to the fields of AutopilotReport by position, so both orders must change
  // together; two swapped floats would still compile. Speed becomes km/h and planning time
  // milliseconds: 0.25 s is reported as 250.
  return {s.error,
          s.speedCap * CarController::kMetresPerSecondToKmh,
          s.clearance,
          s.plans,
          s.planningSeconds * kMillisecondsPerSecond,
          s.pathLength,
          s.directionChanges,
          s.waits,
          s.leastClearance};
}

}  // namespace game
