#include "game/vehicle/start_engine.h"

#include "platform/core/scene_object.h"

namespace game {

void StartEngine::P_EngineSound() {
  PlayEngineSoundNow.raise();
  sceneObject().setActive(false);
}

}  // namespace game
