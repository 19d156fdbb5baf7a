/*
 * Adds the left-handed layout and the settings panel to the given registry, each under its class
 * name as text.
 */
#include "game/settings/settings_components.h"

#include "game/settings/left_handed_layout.h"
#include "game/settings/settings_panel.h"
#include "platform/scene/component_registry.h"

namespace game {

void registerSettingsComponents(platform::ComponentRegistry& registry) {
  registry.add<LeftHandedLayout>("LeftHandedLayout");
  registry.add<SettingsPanel>("SettingsPanel");
}

}  // namespace game
