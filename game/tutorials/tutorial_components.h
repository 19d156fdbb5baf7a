#pragma once

// The one-time lessons: the stages sit in the level layouts, the locks on their panels.

namespace platform {
class ComponentRegistry;
}

namespace game {

// Names every component of this folder, as scene files write them, with its operations.
void registerTutorialComponents(platform::ComponentRegistry& registry);

}  // namespace game
