#pragma once

// What the car leaves and throws about as it drives: tyre marks, crash sparks and dust with a
// shaken picture, the confetti of a parked car.

namespace platform {
class ComponentRegistry;
}

namespace game {

// Names every component of this folder, as scene files write them.
void registerEffectsComponents(platform::ComponentRegistry& registry);

}  // namespace game
