#include "game/garage/to_home.h"

#include "game/state/game_manager.h"
#include "platform/core/engine.h"
#include "platform/core/fields.h"
#include "platform/core/log.h"
#include "platform/core/quoted_text.h"
#include "platform/scene/component_registry.h"

namespace game {

void ToHome::describeFields(platform::FieldVisitor& fields) {
  fields("AudioEffects", AudioEffects);
}

void ToHome::describeOperations(platform::ComponentTypeBuilder<ToHome>& type) {
  type.operation("ToHomeScene", &ToHome::ToHomeScene);
}

// A scene without its click sound still goes back: a back button that does nothing would
// strand the player in the garage.
void ToHome::ToHomeScene() {
  if (AudioEffects) {
    AudioEffects->play();
  } else {
    platform::Log::warning("ToHome on " + platform::quotedForLine(sceneObject().name()) +
                           " has no AudioEffects");
  }
  startSequence(returnHome());
}

platform::Sequence ToHome::returnHome() {
  co_await platform::WaitSeconds(kDelaySeconds);
  if (GameManager* registry = GameManager::instance.get().get()) {
    registry->LoadLevelScreen = true;
  }
  engine().loadScene(kMenuScene);
}

}  // namespace game
