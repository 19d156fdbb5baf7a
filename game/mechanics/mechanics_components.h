#pragma once

// The course: triggers, sensors, barriers, the clock, the reset points and the stars.

namespace platform {
class ComponentRegistry;
}

namespace game {

// Names every component of this folder, as scene files write them, with its operations.
void registerMechanicsComponents(platform::ComponentRegistry& registry);

}  // namespace game
