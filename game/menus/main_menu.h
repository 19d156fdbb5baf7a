#pragma once

// The menu scene: the main menu, the level selection and the quit question. Levels unlock in
// order, each once the one before it has been completed; a level button of a locked level does
// nothing, and the lock drawn over it disappears as soon as its level opens. The chosen level
// reaches the gameplay scene both as the stored "LevelNumber" (from 0) and as the registry's
// level being played (from "1").

#include <array>
#include <string>
#include <string_view>

#include "game/state/level.h"
#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/scene_object.h"
#include "platform/core/sequence.h"

namespace platform {
class AudioSource;
class Image;
}  // namespace platform

namespace platform {
template <class T>
class ComponentTypeBuilder;
}  // namespace platform

namespace game {

class MainMenu final : public platform::Component {
 public:
  static constexpr int kLevelCount = Level::kCount;
  static constexpr int kMenuFrameRate = 30;
  static constexpr int kNeverSleep = -1;
  static constexpr float kGarageDelaySeconds = 0.8f;
  static constexpr std::string_view kGameplayScene = "Scene01";
  static constexpr std::string_view kGarageScene = "Garage";

  platform::Ref<platform::SceneObject> mainMenu;
  platform::Ref<platform::SceneObject> levelSelectionMenu;
  platform::Ref<platform::SceneObject> quitGamePanel;
  std::string moregamesLink;
  std::string rateusLink;
  std::string privacyLink;
  // The lock images of levels 1 … 45, written "l1" … "l45" in scene files; l[0] is level 1's.
  std::array<platform::Ref<platform::Image>, kLevelCount> l;

  // --- buttons ---
  void PlayGameButton();
  void BackToMainMenu();
  void ToGarageScreen();
  void MoreGamesButton();
  void PrivacyButton();
  void RateUsButton();
  void QuitGameYes();
  void QuitGameNo();
  void LoadGamePlay();

  // Starts level `levelNumber` (1 … 45) if it is unlocked; the level buttons call it through
  // SelectLevel01 … SelectLevel45.
  void SelectLevel(int levelNumber);
  // What the button of level N is wired to, under the name "SelectLevel" + N as two digits
  // ("SelectLevel01" … "SelectLevel45", see levelButtonOperation).
  template <int N>
  void SelectLevelButton() {
    static_assert(N >= 1 && N <= kLevelCount);
    SelectLevel(N);
  }
  static std::string levelButtonOperation(int levelNumber);

  void CheckLocks();
  void ONlevelloaded();

  void describeFields(platform::FieldVisitor& fields) override;
  static void describeOperations(platform::ComponentTypeBuilder<MainMenu>& type);

 protected:
  void start() override;
  void update() override;

 private:
  platform::Sequence loadGarageSoon();

  platform::Ref<platform::AudioSource> ClickSource;
};

}  // namespace game
