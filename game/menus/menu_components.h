#pragma once

// The menu scene and the panels that show their buttons a moment late.

namespace platform {
class ComponentRegistry;
}

namespace game {

// Names every component of this folder, as scene files write them, with its operations.
void registerMenuComponents(platform::ComponentRegistry& registry);

}  // namespace game
