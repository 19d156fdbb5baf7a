#pragma once

// On the garage's unlock display: the display plays for a while after a car unlocks, then goes
// away and brings back the garage controls that the unlock put away, so the player can browse
// and leave again.

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/scene_object.h"
#include "platform/core/sequence.h"

namespace game {

class UnlockDisplay final : public platform::Component {
 public:
  static constexpr float kDefaultSeconds = 2.5f;

  platform::Ref<platform::SceneObject> GUI;
  // Game time the display stays up.
  float seconds = kDefaultSeconds;

  UnlockDisplay() { updatable_ = false; }

  void describeFields(platform::FieldVisitor& fields) override;

 protected:
  void onEnable() override;

 private:
  platform::Sequence playThenRestoreControls();
};

}  // namespace game
