#include "game/state/level_manager.h"

#include "game/state/custom_player_prefs.h"
#include "platform/core/fields.h"
#include "platform/store/progress.h"

namespace game {

void LevelManager::describeFields(platform::FieldVisitor& fields) {
  fields("levels", levels);
  fields("customLevel", customLevel);
  fields("levelIndex", levelIndex);
}

// An index without a layout leaves the course empty; nothing is reported.
void LevelManager::start() {
  int index = customLevel ? levelIndex : platform::Progress::getInt(keys::kLevelNumber);
  if (index < 0 || static_cast<std::size_t>(index) >= levels.size()) {
    return;
  }
  if (platform::SceneObject* layout = levels[static_cast<std::size_t>(index)].get()) {
    layout->setActive(true);
  }
}

}  // namespace game
