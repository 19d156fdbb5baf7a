#pragma once

// The garage: what its browse, select, unlock and back buttons are wired to, and the menu's car
// display.

namespace platform {
class ComponentRegistry;
}

namespace game {

// Names every component of this folder, as scene files write them, with its operations.
void registerGarageComponents(platform::ComponentRegistry& registry);

}  // namespace game
