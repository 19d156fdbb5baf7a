#pragma once

// The three one-time tutorial stages of the gameplay scene. Each sits in the layout of the level
// it teaches, so it is switched on with that layout; a few seconds of game time later it shows
// its panel and records in the progress store that the stage has been seen. A stage whose key is
// already stored does nothing, whatever the other stages did. Leaving before the wait is over
// records nothing, so the stage runs again the next time its level starts.


#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/scene_object.h"
#include "platform/core/sequence.h"

namespace game {

// Shows the first lesson (accelerator and brake) when the controls come up on level 1.
class EnableFirstTutorial final : public platform::Component {
 public:
  static constexpr float kDelaySeconds = 4;

  platform::Ref<platform::SceneObject> FirstTutorialPanel;
  platform::Ref<platform::SceneObject> TouchPad;

  void describeFields(platform::FieldVisitor& fields) override;

 protected:
  void onEnable() override;

 private:
  platform::Sequence first_tutoril();
};

// Shows the second lesson (turning the camera by dragging).
class EnableSecondTutorial final : public platform::Component {
 public:
  static constexpr float kDelaySeconds = 4;

  platform::Ref<platform::SceneObject> SecondTutorialPanel;

  void describeFields(platform::FieldVisitor& fields) override;

 protected:
  void onEnable() override;

 private:
  platform::Sequence second_tutoril();
};

// Shows the third lesson (the reverse button); its level's opening flight is longer.
class EnableThirdTutorial final : public platform::Component {
 public:
  static constexpr float kDelaySeconds = 6;

  platform::Ref<platform::SceneObject> ThirdTutorialPanel;

  void describeFields(platform::FieldVisitor& fields) override;

 protected:
  void onEnable() override;

 private:
  platform::Sequence third_tutoril();
};

// Older level layouts still carry this marker on their first level; it does nothing.
class EnableFirstLevel final : public platform::Component {
 public:
  EnableFirstLevel() { updatable_ = false; }
};

}  // namespace game
