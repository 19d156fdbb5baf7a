#pragma once

// The level flow of the gameplay scene: the level controller with its pause, end-of-level and
// driving buttons, the level registry, the car chosen for it and the keyboard stand-in.

namespace platform {
class ComponentRegistry;
}

namespace game {

// Names every component of this folder, as scene files write them, with its operations.
void registerStateComponents(platform::ComponentRegistry& registry);

}  // namespace game
