#include "game/settings/settings_components.h"

#include "game/settings/left_handed_layout.h"
#include "platform/scene/component_registry.h"

namespace game {

void registerSettingsComponents(platform::ComponentRegistry& registry) {
  registry.add<LeftHandedLayout>("LeftHandedLayout");
}

}  // namespace game
