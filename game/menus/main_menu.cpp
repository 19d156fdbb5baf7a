/*
 * Drives the menu scene by switching its panels on and off, hiding the locks of levels that are
 * open and loading the gameplay or garage scene. Button presses arrive through the operations
 * registered by name, while start and update handle what no button triggers. A level press goes
 * through chooseLevel first, and the gameplay scene loads only if the level was accepted. The game
 * manager carries a one-time request to open the level selection as the menu starts.
 */
#include "game/menus/main_menu.h"

#include <cstdio>
#include <utility>

#include "game/promotion/ads_manager.h"
#include "game/state/custom_player_prefs.h"
#include "game/state/game_manager.h"
#include "game/state/level_choice.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/core/fields.h"
#include "platform/input/input.h"
#include "platform/scene/component_registry.h"
#include "platform/services/links.h"
#include "platform/store/progress.h"
#include "platform/ui/image.h"

namespace game {
namespace {

// Field names are made once.
struct LevelTexts {
  std::array<std::string, Level::kCount> lockField;
};

// Builds the 45 names on the first call and returns the same table afterwards; index 0 gives "l1"
// and index 44 gives "l45". These are the keys scene files use for the lock images, so changing
// the pattern would disconnect them.
const LevelTexts& levelTexts() {
  static const LevelTexts texts = [] {
    LevelTexts made;
    for (int index = 0; index < Level::kCount; ++index) {
      made.lockField[static_cast<std::size_t>(index)] = "l" + Level::atIndex(index)->text();
    }
    return made;
  }();
  return texts;
}

using platform::setActive;

}  // namespace

void MainMenu::describeFields(platform::FieldVisitor& fields) {
  fields("mainMenu", mainMenu);
  fields("levelSelectionMenu", levelSelectionMenu);
  fields("quitGamePanel", quitGamePanel);
  fields("moregamesLink", moregamesLink);
  fields("rateusLink", rateusLink);
  fields("privacyLink", privacyLink);
  for (std::size_t i = 0; i < l.size(); ++i) {
    fields(levelTexts().lockField[i], l[i]);
  }
}

namespace {

// Each of the 45 level buttons has an operation of its own, SelectLevel01 … SelectLevel45.
template <int... Offsets>
void addLevelButtons(platform::ComponentTypeBuilder<MainMenu>& type,
                     std::integer_sequence<int, Offsets...>) {
  (type.operation(MainMenu::levelButtonOperation(Offsets + 1),
                  &MainMenu::SelectLevelButton<Offsets + 1>),
   ...);
}

}  // namespace

void MainMenu::describeOperations(platform::ComponentTypeBuilder<MainMenu>& type) {
  type.operation("PlayGameButton", &MainMenu::PlayGameButton)
      .operation("BackToMainMenu", &MainMenu::BackToMainMenu)
      .operation("ToGarageScreen", &MainMenu::ToGarageScreen)
      .operation("MoreGamesButton", &MainMenu::MoreGamesButton)
      .operation("PrivacyButton", &MainMenu::PrivacyButton)
      .operation("RateUsButton", &MainMenu::RateUsButton)
      .operation("QuitGameYes", &MainMenu::QuitGameYes)
      .operation("QuitGameNo", &MainMenu::QuitGameNo)
      .operation("LoadGamePlay", &MainMenu::LoadGamePlay)
      .operation("CheckLocks", &MainMenu::CheckLocks)
      .operation("ONlevelloaded", &MainMenu::ONlevelloaded);
  // The sequence runs from 0 to 44 and addLevelButtons adds 1 to each offset, so the operations
  // cover levels 1 to 45. A change to the level count carries through here without a list to edit.
  addLevelButtons(type, std::make_integer_sequence<int, kLevelCount>());
}

std::string MainMenu::levelButtonOperation(int levelNumber) {
  // The sample text reserves exactly two digits and the terminating zero: 7 becomes
  // "SelectLevel07" and 45 becomes "SelectLevel45". A number of three digits would be cut short by
  // snprintf, so the level count has to stay below 100 with this format.
  char name[sizeof("SelectLevel00")];
  std::snprintf(name, sizeof(name), "SelectLevel%02d", levelNumber);
  return name;
}

void MainMenu::start() {
  ClickSource = getComponent<platform::AudioSource>();
  engine().setTargetFrameRate(kMenuFrameRate);
  // A scene entered while the game was paused would otherwise keep time scale 0, and the garage
  // delay, which counts game time, would never run out.
  platform::Time::setTimeScale(1);
  engine().setSleepTimeout(kNeverSleep);
  CheckLocks();
  ONlevelloaded();
}

void MainMenu::update() {
  if (platform::Input::getKeyDown(platform::kBackKey)) {
    setActive(quitGamePanel, true);
  }
  // Repeated each frame, so a level that becomes unlocked while the menu is open loses its lock
  // without a reload.
  CheckLocks();
}

// Only hides: a lock never comes back, and level 1's is left as the scene has it.
void MainMenu::CheckLocks() {
  for (int index = 1; index < Level::kCount; ++index) {
    // Slots without an image are skipped, so a scene may leave some locks out.
    platform::Image* lock = l[static_cast<std::size_t>(index)].get();
    if (lock && isUnlocked(*Level::atIndex(index))) {
      lock->setEnabled(false);
    }
  }
}

// Consumes the registry's request: the flag is cleared once read, so the level selection opens by
// itself for one menu visit only. The early returns come before the clearing, so a scene without a
// level selection leaves the request pending.
void MainMenu::ONlevelloaded() {
  if (!levelSelectionMenu) {
    return;
  }
  GameManager* registry = GameManager::instance.get().get();
  if (!registry) {
    return;
  }
  if (registry->LoadLevelScreen) {
    levelSelectionMenu->setActive(true);
  }
  registry->LoadLevelScreen = false;
}

// Any result other than chosen leaves the player in the menu. LoadGamePlay makes no such check, so
// calling it directly starts the gameplay scene with whatever level was chosen before.
void MainMenu::SelectLevel(int levelNumber) {
  if (chooseLevel(levelNumber) == LevelChoice::chosen) {
    LoadGamePlay();
  }
}

void MainMenu::LoadGamePlay() {
  engine().loadScene(std::string(kGameplayScene));
}

void MainMenu::PlayGameButton() {
  setActive(mainMenu, false);
  setActive(levelSelectionMenu, true);
}

void MainMenu::BackToMainMenu() {
  setActive(mainMenu, true);
  setActive(levelSelectionMenu, false);
}

void MainMenu::ToGarageScreen() {
  if (ClickSource) {
    ClickSource->play();
  }
  // The scene change is scheduled before the advertisement is requested and does not depend on it:
  // with no manager, or no advertisement ready, the garage still loads after 0.8 s. The click
  // sound has that same time to be heard.
  startSequence(loadGarageSoon());
  if (Ads_Manager* ads = Ads_Manager::Instance.get().get()) {
    ads->Show_Service_Video();
  }
}

platform::Sequence MainMenu::loadGarageSoon() {
  co_await platform::WaitSeconds(kGarageDelaySeconds);
  engine().loadScene(std::string(kGarageScene));
}

// Links go through the platform's opener, which opens only web, mail and store links.
void MainMenu::MoreGamesButton() {
  platform::Links::open(moregamesLink);
}

void MainMenu::PrivacyButton() {
  platform::Links::open(privacyLink);
}

void MainMenu::RateUsButton() {
  platform::Links::open(rateusLink);
}

void MainMenu::QuitGameYes() {
  engine().quit();
}

void MainMenu::QuitGameNo() {
  setActive(quitGamePanel, false);
}

}  // namespace game
