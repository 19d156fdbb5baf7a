#pragma once

// The level controller of the gameplay scene, with its pause, end-of-level and driving buttons,
// and the keyboard that stands in for the on-screen controls.

namespace platform {
class ComponentRegistry;
}

namespace game {

// Names every component of this folder, as scene files write them, with its operations.
void registerLevelComponents(platform::ComponentRegistry& registry);

}  // namespace game
