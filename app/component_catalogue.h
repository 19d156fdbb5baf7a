#pragma once

// Every component type a scene file may name: the engine's own and the game's.

namespace platform {
class ComponentRegistry;
}

namespace app {

void registerComponents(platform::ComponentRegistry& registry);

}  // namespace app
