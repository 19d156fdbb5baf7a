#pragma once

// The garage's back button: a click, then after a short pause in game time the menu opens on
// its level selection.

#include "platform/audio/audio_source.h"
#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/sequence.h"

namespace platform {
template <class T>
class ComponentTypeBuilder;
}  // namespace platform

namespace game {

class ToHome final : public platform::Component {
 public:
  // Long enough for the click to be heard before the scene goes.
  static constexpr float kDelaySeconds = 0.8f;
  static constexpr const char* kMenuScene = "MainMenu - Baked";

  // The click sound; the return waits for it.
  platform::Ref<platform::AudioSource> AudioEffects;

  ToHome() { updatable_ = false; }

  void describeFields(platform::FieldVisitor& fields) override;
  static void describeOperations(platform::ComponentTypeBuilder<ToHome>& type);

  void ToHomeScene();

 private:
  platform::Sequence returnHome();
};

}  // namespace game
