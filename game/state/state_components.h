#pragma once

// The level registry, the car chosen for the level and the switch between panels.

namespace platform {
class ComponentRegistry;
}

namespace game {

// Names every component of this folder, as scene files write them, with its operations.
void registerStateComponents(platform::ComponentRegistry& registry);

}  // namespace game
