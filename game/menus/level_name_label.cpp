/*
 * Joins a prefix, the registry's level being played and the suffix: level "7" with suffix "
 * Complete" gives "Level 7 Complete". No separator is inserted, so the suffix has to bring its own
 * leading space.
 */
#include "game/menus/level_name_label.h"

#include <string>

#include "game/state/game_manager.h"
#include "platform/core/fields.h"
#include "platform/core/scene_object.h"
#include "platform/ui/text.h"

namespace game {

void LevelNameLabel::describeFields(platform::FieldVisitor& fields) {
  fields("suffix", suffix);
}

void LevelNameLabel::start() {
  GameManager* registry = GameManager::instance.get().get();
  auto* label = getComponent<platform::Text>();
  if (!registry || registry->LevelBeingPlayed.empty() || !label) {
    return;
  }
  label->setText(std::string(kPrefix) + registry->LevelBeingPlayed + suffix);
}

}  // namespace game
