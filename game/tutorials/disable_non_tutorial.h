#pragma once

// Locks on the tutorial panels: each sits on the panel it guards, locks the controls the panel
// does not teach while the panel is shown (the component is enabled with its object) and
// unlocks them when the panel is hidden. A locked button stays visible but ignores presses; a
// locked pedal or steering wheel no longer receives touches. Empty entries of `ControlButtons`
// are skipped.

#include <vector>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/scene_object.h"

namespace platform {
class Button;
class Image;
}  // namespace platform

namespace game {

using TutorialButtons = std::vector<platform::Ref<platform::Button>>;

// The first lesson teaches the pedals. Closing it gives the buttons back, but the camera
// touchpad stays hidden and the steering wheel untouchable until the level is left.
class DisableNonTutorial final : public platform::Component {
 public:
  TutorialButtons ControlButtons;
  platform::Ref<platform::SceneObject> Touchpad;
  platform::Ref<platform::Image> SteeringImage;

  void describeFields(platform::FieldVisitor& fields) override;

 protected:
  void onEnable() override;
  void onDisable() override;
};

// The second lesson teaches the camera drag: pedals and buttons wait.
class DisableNonTutorial_Second final : public platform::Component {
 public:
  TutorialButtons ControlButtons;
  platform::Ref<platform::SceneObject> Gas;
  platform::Ref<platform::SceneObject> Brake;

  void describeFields(platform::FieldVisitor& fields) override;

 protected:
  void onEnable() override;
  void onDisable() override;
};

// The third lesson teaches the reverse button: pedals, touchpad and the other buttons wait.
class DisableNonTutorial_Third final : public platform::Component {
 public:
  TutorialButtons ControlButtons;
  platform::Ref<platform::SceneObject> Touchpad;
  platform::Ref<platform::SceneObject> Gas;
  platform::Ref<platform::SceneObject> Brake;

  void describeFields(platform::FieldVisitor& fields) override;

 protected:
  void onEnable() override;
  void onDisable() override;
};

// The fall hint: the buttons wait while it is read.
class DisableNonTutorial_Fell final : public platform::Component {
 public:
  TutorialButtons ControlButtons;

  void describeFields(platform::FieldVisitor& fields) override;

 protected:
  void onEnable() override;
  void onDisable() override;
};

}  // namespace game
