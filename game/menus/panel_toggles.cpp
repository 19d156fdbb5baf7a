/*
 * Switches objects on or off in response to the pause state, the quit panel, a form event or the
 * last level number. Each component works alone and keeps no state beyond its scene references,
 * which may be empty.
 */
#include "game/menus/panel_toggles.h"

#include <algorithm>

#include "game/state/custom_player_prefs.h"
#include "platform/core/engine.h"
#include "platform/core/fields.h"
#include "platform/scene/component_registry.h"
#include "platform/store/progress.h"
#include "platform/ui/button.h"

namespace game {

void OnPauseDisable::update() {
  // Slowed time, such as a scale of 0.5, does not count as paused.
  if (platform::Time::timeScale() == 0) {
    sceneObject().setActive(false);
  }
}

void OnQuitEnable::describeFields(platform::FieldVisitor& fields) {
  fields("MainMenuInHouseAd", MainMenuInHouseAd);
}

void OnQuitEnable::onEnable() {
  if (MainMenuInHouseAd) {
    MainMenuInHouseAd->setActive(false);
  }
}

void OnQuitEnable::onDisable() {
  if (MainMenuInHouseAd) {
    MainMenuInHouseAd->setActive(true);
  }
}

void MakeSencInteractable::describeFields(platform::FieldVisitor& fields) {
  fields("SendButton", SendButton);
}

void MakeSencInteractable::describeOperations(
    platform::ComponentTypeBuilder<MakeSencInteractable>& type) {
  type.operation("MakeActive", &MakeSencInteractable::MakeActive);
}

// Only ever enables the button; nothing here disables it again.
void MakeSencInteractable::MakeActive() {
  if (!SendButton) {
    return;
  }
  if (auto* button = SendButton->getComponent<platform::Button>()) {
    button->setInteractable(true);
  }
}

void AutoEnablePanel::describeFields(platform::FieldVisitor& fields) {
  fields("ThreePanels", ThreePanels);
}

int AutoEnablePanel::pageOf(int levelIndex) {
  // Integer division picks the page: index 19 (level 20) gives 0, index 20 gives 1 and index 44
  // gives 2. The clamp keeps other stored values on a real page, so index 60 gives 2 instead of 3
  // and a negative index gives 0.
  return std::clamp(levelIndex / kLevelsPerPage, 0, kPageCount - 1);
}

void AutoEnablePanel::start() {
  int shown = pageOf(platform::Progress::getInt(keys::kLevelNumber));
  for (std::size_t page = 0; page < ThreePanels.size(); ++page) {
    if (ThreePanels[page]) {
      // Sets every page rather than only the wanted one, so pages left active in the scene are
      // switched off.
      ThreePanels[page]->setActive(static_cast<int>(page) == shown);
    }
  }
}

}  // namespace game
