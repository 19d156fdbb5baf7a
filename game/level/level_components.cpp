/*
 * Ties component classes to the names used to look them up; changing a string here would break
 * scenes that use it.
 */
#include "game/level/level_components.h"

#include "game/level/course_dressing.h"
#include "game/level/general.h"
#include "game/level/keyboard_driving.h"
#include "platform/scene/component_registry.h"

namespace game {

void registerLevelComponents(platform::ComponentRegistry& registry) {
  registry.add<CourseDressing>("CourseDressing");
  registry.add<General>("General");
  registry.add<KeyboardDriving>("KeyboardDriving");
}

}  // namespace game
