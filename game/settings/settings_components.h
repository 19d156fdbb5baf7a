/*
 * Declares the registration of the settings components, needing only the registry's name.
 */
#pragma once

namespace platform {
class ComponentRegistry;
}

namespace game {

void registerSettingsComponents(platform::ComponentRegistry& registry);

}  // namespace game
