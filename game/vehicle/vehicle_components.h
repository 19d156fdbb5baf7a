#pragma once

// The car: its controller, wheels, engine chain, the on-screen steering wheel and its paint.

namespace platform {
class ComponentRegistry;
}

namespace game {

// Names every component of this folder, as scene files write them, with its operations.
void registerVehicleComponents(platform::ComponentRegistry& registry);

}  // namespace game
