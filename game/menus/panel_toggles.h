#pragma once

// Panels switched by what happens around them rather than by a wait: an object that vanishes
// when the game is paused, the menu's promotion image hidden while the quit question is up, the
// send button of the feedback form, and the level selection opening on the page of the level
// played last.

#include <vector>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/scene_object.h"

namespace platform {
template <class T>
class ComponentTypeBuilder;
}  // namespace platform

namespace game {

// Deactivates its own object in any frame in which the game is paused (time scale exactly 0);
// it stays hidden until something else shows it.
class OnPauseDisable final : public platform::Component {
 protected:
  void update() override;
};

// While its object (the menu's quit panel) is shown, the promotion image is hidden.
class OnQuitEnable final : public platform::Component {
 public:
  platform::Ref<platform::SceneObject> MainMenuInHouseAd;

  void describeFields(platform::FieldVisitor& fields) override;

 protected:
  void onEnable() override;
  void onDisable() override;
};

// Lets the feedback form's send button be pressed once the player has written something.
class MakeSencInteractable final : public platform::Component {
 public:
  platform::Ref<platform::SceneObject> SendButton;

  void MakeActive();

  void describeFields(platform::FieldVisitor& fields) override;
  static void describeOperations(platform::ComponentTypeBuilder<MakeSencInteractable>& type);
};

// Opens the level selection on the page holding the level played last: levels 1–20, 21–40 or
// 41–45.
class AutoEnablePanel final : public platform::Component {
 public:
  static constexpr int kPageCount = 3;
  static constexpr int kLevelsPerPage = 20;

  // The three pages in order; a missing page is skipped.
  std::vector<platform::Ref<platform::SceneObject>> ThreePanels;

  // The page of a zero-based level index.
  static int pageOf(int levelIndex);

  void describeFields(platform::FieldVisitor& fields) override;

 protected:
  void start() override;
};

}  // namespace game
