#include "game/garage/unlock_display.h"

#include "platform/core/fields.h"

namespace game {

void UnlockDisplay::describeFields(platform::FieldVisitor& fields) {
  fields("GUI", GUI);
  fields("seconds", seconds);
}

void UnlockDisplay::onEnable() {
  startSequence(playThenRestoreControls());
}

// The browse buttons are among the controls put away, so nothing cuts the display short.
platform::Sequence UnlockDisplay::playThenRestoreControls() {
  co_await platform::WaitSeconds(seconds);
  if (GUI) {
    GUI->setActive(true);
  }
  sceneObject().setActive(false);
}

}  // namespace game
