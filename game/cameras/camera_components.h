#pragma once

// The gameplay camera's rigs (follow, overhead, victory), the camera points the cars hand them,
// the mirror floor and the garage's orbit camera; the follow rig's operations are what the
// touchpad and the camera reset button are wired to.

namespace platform {
class ComponentRegistry;
}

namespace game {

// Names every component of this folder, as scene files write them, with its operations.
void registerCameraComponents(platform::ComponentRegistry& registry);

}  // namespace game
