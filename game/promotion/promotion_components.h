#pragma once

// Advertising, our other games on show (the menu's picture and icon button, the gameplay offer)
// and the rating prompt with its feedback form.

namespace platform {
class ComponentRegistry;
}

namespace game {

// Names every component of this folder, as scene files write them, with its operations.
void registerPromotionComponents(platform::ComponentRegistry& registry);

}  // namespace game
