#pragma once

// Every component type a scene file may name (the engine's own and the game's), and the assets
// made in code that scene files name.

namespace platform {
class ComponentRegistry;
}

namespace app {

void registerComponents(platform::ComponentRegistry& registry);

// The assets made in code that scenes name: synthesised sounds, built-in meshes, materials and
// textures, and the interface's icons. Every new engine that loads a game scene needs them.
void registerBuiltInAssets();

}  // namespace app
