#pragma once

// The car: its controller and contact rules, wheels, engine chain, fall recovery and paint.

namespace platform {
class ComponentRegistry;
}

namespace game {

// Names every component of this folder, as scene files write them, with its operations.
void registerVehicleComponents(platform::ComponentRegistry& registry);

}  // namespace game
