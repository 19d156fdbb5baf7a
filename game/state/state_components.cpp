/*
 * Ties four component classes to their registered names. The strings are independent of the class
 * names, so renaming a class must leave its string alone.
 */
#include "game/state/state_components.h"

#include "game/state/car_manager.h"
#include "game/state/game_manager.h"
#include "game/state/level_manager.h"
#include "game/state/panel_switch.h"
#include "platform/scene/component_registry.h"

namespace game {

void registerStateComponents(platform::ComponentRegistry& registry) {
  registry.add<GameManager>("GameManager");
  registry.add<LevelManager>("LevelManager");
  registry.add<CarManager>("CarManager");
  registry.add<PanelSwitch>("PanelSwitch");
}

}  // namespace game
