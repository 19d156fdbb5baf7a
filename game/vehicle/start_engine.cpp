/*
 * Raises the shared PlayEngineSoundNow event for its listeners first, then switches off its own
 * object so the element disappears after use.
 */
#include "game/vehicle/start_engine.h"

#include "platform/core/scene_object.h"
#include "platform/scene/component_registry.h"

namespace game {

void StartEngine::describeOperations(platform::ComponentTypeBuilder<StartEngine>& type) {
  type.operation("P_EngineSound", &StartEngine::P_EngineSound);
}

void StartEngine::P_EngineSound() {
  PlayEngineSoundNow.raise();
  sceneObject().setActive(false);
}

}  // namespace game
