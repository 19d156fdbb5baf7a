#pragma once

// The on-screen driving controls the car, its cameras and the level controller read.

namespace platform {
class ComponentRegistry;
}

namespace game {

// Names every component of this folder, as scene files write them, with its operations.
void registerControlComponents(platform::ComponentRegistry& registry);

}  // namespace game
