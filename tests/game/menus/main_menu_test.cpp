// The menu: which levels start, what the lock images show, the back key, the opening panel,
// the garage transition and the links.

#include "game/menus/main_menu.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/promotion/ads_manager.h"
#include "game/state/custom_player_prefs.h"
#include "game/state/game_manager.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/procedural_clips.h"
#include "platform/core/asset.h"
#include "platform/core/engine.h"
#include "platform/input/input_system.h"
#include "platform/services/advertising.h"
#include "platform/services/links.h"
#include "platform/store/progress.h"
#include "platform/ui/image.h"

namespace game {
namespace {

using platform::Progress;
using platform::SceneObject;

// One headless frame and a microsecond, used as the tolerance and the margin when the garage delay
// is measured.
constexpr double kFrame = platform::kHeadlessFrameSeconds + 1e-6;

// Builds a small menu by hand: a registry, the menu component with its panels, and a lock image
// for each level. The menu object stays inactive until open(), so a test first stores its progress
// or changes a reference, then opens the menu, presses something and looks at `loaded`, the
// registry or the stored keys.
class MainMenuTest : public ::testing::Test {
 protected:
  platform::Engine engine;
  // Names of the scenes asked for, in order; empty means that nothing was started.
  std::vector<std::string> loaded;
  GameManager* registry = nullptr;
  MainMenu* menu = nullptr;
  SceneObject* menuObject = nullptr;

  MainMenuTest() {
    // Progress, advertising and links are kept in static state that outlives one engine, so each
    // test begins by clearing what the one before it left.
    Progress::reset();
    platform::Advertising::reset();
    platform::Links::setHeadless(true);
    platform::Links::reset();
    // Must come before the click clip is loaded by name further down.
    platform::registerProceduralClips();
    // Notes the name and reports success without building anything, so the menu and its panels are
    // still there to be checked after a load.
    engine.setSceneLoader([this](platform::Engine&, const std::string& name) {
      loaded.push_back(name);
      return true;
    });
    registry = &engine.createObject("GameManager").addComponent<GameManager>();
    menuObject = &engine.createObject("MainMenu");
    // Kept inactive while references are filled in, so the component first wakes with everything
    // in place.
    menuObject->setActive(false);
    auto& click = menuObject->addComponent<platform::AudioSource>();
    click.setClip(platform::AssetLibrary::load<platform::AudioClip>(platform::kClickClip));
    menu = &menuObject->addComponent<MainMenu>();
    menu->mainMenu = &object("MainMenuPanel", true);
    menu->levelSelectionMenu = &object("LevelSelectionPanel", false);
    menu->quitGamePanel = &object("QuitPanel", false);
    for (int level = 1; level <= MainMenu::kLevelCount; ++level) {
      lock(level) = &object("Lock" + std::to_string(level), true).addComponent<platform::Image>();
    }
  }

  SceneObject& object(const std::string& name, bool active) {
    SceneObject& made = engine.createObject(name);
    made.setActive(active);
    return made;
  }
  // Levels count from 1 and the array from 0, so lock(45) is l[44]. It returns the slot itself,
  // which lets the constructor assign to it. The level must lie between 1 and kLevelCount, as the
  // index is not checked.
  platform::Ref<platform::Image>& lock(int level) {
    return menu->l[static_cast<std::size_t>(level - 1)];
  }
  // The menu scene is built; its first frame runs.
  void open() {
    // Progress stored before this point is what the menu finds in its first frame.
    menuObject->setActive(true);
    engine.runFrame();
  }
  void completed(int level) { Progress::setInt(keys::completionKey(level), 1); }
};

// `levelNumber` and `levelBeingPlayed` are read only when `starts` is true; refused rows just fill
// them with 0 and an empty text.
struct SelectCase {
  int level;
  int completedLevel;  // 0: nothing stored
  bool starts;
  // Counted from 0, unlike `level`: starting level 10 stores 9, while the registry gets the text
  // "10".
  int levelNumber;
  const char* levelBeingPlayed;
};

class LevelSelectTest : public MainMenuTest, public ::testing::WithParamInterface<SelectCase> {};

TEST_P(LevelSelectTest, StartsALevelOnlyOnceTheOneBeforeItIsCompleted) {
  const SelectCase& c = GetParam();
  // A value that no row stores when it starts a level, so after a refusal a 30 proves that the key
  // was not touched.
  Progress::setInt(keys::kLevelNumber, 30);
  if (c.completedLevel) {
    completed(c.completedLevel);
  }
  open();
  menu->SelectLevel(c.level);
  // The load is looked for only after a frame has run, and the refused cases get the same frame,
  // so a late load would be seen there too.
  engine.runFrame();
  if (!c.starts) {
    EXPECT_TRUE(loaded.empty());
    EXPECT_EQ(Progress::getInt(keys::kLevelNumber), 30);
    EXPECT_EQ(registry->LevelBeingPlayed, "");
    return;
  }
  EXPECT_EQ(loaded, std::vector<std::string>{"Scene01"});
  EXPECT_EQ(Progress::getInt(keys::kLevelNumber), c.levelNumber);
  EXPECT_EQ(registry->LevelBeingPlayed, c.levelBeingPlayed);
}

// Level 45 opens after 44 but not after 43, and 10 after 9 but not after 8: what counts is the
// level directly before, not how far the player has come. Level 1 needs nothing stored. The test
// names carry both numbers because the level alone repeats.
INSTANTIATE_TEST_SUITE_P(
    Levels, LevelSelectTest,
    ::testing::Values(SelectCase{1, 0, true, 0, "1"}, SelectCase{2, 0, false, 0, ""},
                      SelectCase{2, 1, true, 1, "2"}, SelectCase{10, 9, true, 9, "10"},
                      SelectCase{10, 8, false, 0, ""}, SelectCase{45, 44, true, 44, "45"},
                      SelectCase{45, 43, false, 0, ""}),
    [](const auto& info) {
      return "Level" + std::to_string(info.param.level) + "After" +
             std::to_string(info.param.completedLevel);
    });

TEST_F(MainMenuTest, LevelButtonsAreWiredByTheirTwoDigitNames) {
  EXPECT_EQ(MainMenu::levelButtonOperation(1), "SelectLevel01");
  EXPECT_EQ(MainMenu::levelButtonOperation(45), "SelectLevel45");
  completed(9);
  open();
  // The level is a template argument, so each button's operation is a method of its own without
  // parameters. Level 9 was completed above, or the call would be refused.
  menu->SelectLevelButton<10>();
  engine.runFrame();
  EXPECT_EQ(registry->LevelBeingPlayed, "10");
}

TEST_F(MainMenuTest, LockImagesHideAsTheirLevelsOpenAndNeverComeBack) {
  completed(1);
  open();
  EXPECT_FALSE(lock(2)->enabled()) << "hidden in the first frame";
  // Only level 1 is completed, so from level 3 on each lock's previous level is still open.
  for (int level = 3; level <= MainMenu::kLevelCount; ++level) {
    EXPECT_TRUE(lock(level)->enabled()) << level;
  }
  EXPECT_TRUE(lock(1)->enabled()) << "level 1's lock is the scene's to show or not";

  completed(44);
  engine.runFrame();
  EXPECT_FALSE(lock(45)->enabled()) << "a key set while the menu is open, next frame";
  // Takes the completion of level 1 back while the menu is open. Lock 2 must stay hidden, since
  // the menu only ever hides a lock and does not show it again.
  Progress::setInt(keys::completionKey(1), 0);
  // Hidden by the test itself: if the menu managed this lock as well, the next frame could bring
  // it back.
  lock(1)->setEnabled(false);
  engine.runFrame();
  EXPECT_FALSE(lock(2)->enabled());
  EXPECT_FALSE(lock(1)->enabled());
}

TEST_F(MainMenuTest, TheBackKeyOpensTheQuitQuestionUntilNoClosesIt) {
  open();
  // Each press is a key down and a key up with a frame after each, so the second call counts as a
  // new press and not as a key still held.
  auto pressBack = [&] {
    platform::InputSystem::current().feed().keyDown(platform::kBackKey);
    engine.runFrame();
    platform::InputSystem::current().feed().keyUp(platform::kBackKey);
    engine.runFrame();
  };
  pressBack();
  EXPECT_TRUE(menu->quitGamePanel->activeSelf());
  // With the question already open, a further press leaves it open; the key does not toggle it.
  pressBack();
  EXPECT_TRUE(menu->quitGamePanel->activeSelf());
  menu->QuitGameNo();
  EXPECT_FALSE(menu->quitGamePanel->activeSelf());
  menu->QuitGameYes();
  EXPECT_TRUE(engine.quitRequested());
}

TEST_F(MainMenuTest, PlayAndBackSwapTheMainMenuAndTheLevelSelection) {
  open();
  menu->PlayGameButton();
  EXPECT_FALSE(menu->mainMenu->activeSelf());
  EXPECT_TRUE(menu->levelSelectionMenu->activeSelf());
  menu->BackToMainMenu();
  EXPECT_TRUE(menu->mainMenu->activeSelf());
  EXPECT_FALSE(menu->levelSelectionMenu->activeSelf());
}

// `loadLevelScreen` is the registry's flag before the menu opens and `flagAfter` what must be left
// of it. The flag is used up only when the panel could be shown: without a panel it stays true.
struct OpeningCase {
  const char* name;
  bool loadLevelScreen;
  bool selectionPanel;
  bool selectionShown;
  bool flagAfter;
};

class OpeningPanelTest : public MainMenuTest, public ::testing::WithParamInterface<OpeningCase> {};

TEST_P(OpeningPanelTest, TheLevelSelectionOpensWhenTheRegistryAsks) {
  const OpeningCase& c = GetParam();
  registry->LoadLevelScreen = c.loadLevelScreen;
  // Taken before the menu's reference may be cleared, so that the panel itself can still be
  // checked in the case without one.
  SceneObject* selection = menu->levelSelectionMenu.get();
  if (!c.selectionPanel) {
    menu->levelSelectionMenu = nullptr;
  }
  open();
  EXPECT_EQ(selection->activeSelf(), c.selectionShown);
  EXPECT_EQ(registry->LoadLevelScreen, c.flagAfter);
}

INSTANTIATE_TEST_SUITE_P(
    Openings, OpeningPanelTest,
    ::testing::Values(OpeningCase{"BackFromTheGarage", true, true, true, false},
                      OpeningCase{"BackFromALevel", false, true, false, false},
                      OpeningCase{"NoSelectionPanel", true, false, false, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MainMenuTest, StartsTheMenuRunningAtThirtyFramesAndKeepsTheScreenAwake) {
  platform::Time::setTimeScale(0);  // a level left paused
  open();
  EXPECT_EQ(platform::Time::timeScale(), 1);
  EXPECT_EQ(engine.targetFrameRate(), MainMenu::kMenuFrameRate);
  // A negative timeout is the setting that keeps the screen from going to sleep.
  EXPECT_LT(engine.sleepTimeout(), 0);
}

TEST_F(MainMenuTest, GarageClicksAsksForAnAdvertisementAndOpensAfterPointEightGameSeconds) {
  Progress::setInt(keys::completionKey(1), 1);  // a player who has seen a level through
  // Made inactive so that its ad id is set before the component first wakes, and shown before the
  // menu opens.
  SceneObject& adsObject = object("Ads_Manager", false);
  adsObject.addComponent<Ads_Manager>().serviceAdID = "house";
  adsObject.setActive(true);
  open();
  // Half speed tells the two clocks apart: 0.8 game seconds take 1.6 real seconds, while a wait in
  // real time would end after 0.8.
  platform::Time::setTimeScale(0.5f);
  menu->ToGarageScreen();
  EXPECT_TRUE(menuObject->getComponent<platform::AudioSource>()->isPlaying());
  EXPECT_TRUE(platform::Advertising::isShowing());
  double gameFrom = engine.time().time;
  double realFrom = engine.time().unscaledTime;
  // The limit of 5 real seconds ends the loop if the garage is not opened, so the test then fails
  // at the next check instead of hanging.
  while (loaded.empty() && engine.time().unscaledTime - realFrom < 5) {
    engine.runFrame();
  }
  EXPECT_EQ(loaded, std::vector<std::string>{"Garage"});
  EXPECT_NEAR(engine.time().time - gameFrom, MainMenu::kGarageDelaySeconds, kFrame);
  EXPECT_NEAR(engine.time().unscaledTime - realFrom, 2 * MainMenu::kGarageDelaySeconds, 2 * kFrame);
}

TEST_F(MainMenuTest, TheGarageOpensSilentlyWithoutAClickSound) {
  open();
  menuObject->getComponent<platform::AudioSource>()->setEnabled(false);
  // The frame run after this lets the removal take effect before the garage is asked for.
  engine.destroy(*menuObject->getComponent<platform::AudioSource>());
  engine.runFrame();
  menu->ToGarageScreen();
  engine.runFor(MainMenu::kGarageDelaySeconds + 2 * kFrame);
  EXPECT_EQ(loaded, std::vector<std::string>{"Garage"});
}

TEST_F(MainMenuTest, LinksOpenThroughThePlatformWhichRefusesAnythingButWebAndStoreLinks) {
  menu->moregamesLink = "https://tightspot.example/more-games";
  menu->privacyLink = "https://tightspot.example/privacy";
  // Neither a web nor a store link. Its button is pressed like the others, yet only two of the
  // three links may appear in the list.
  menu->rateusLink = "file:///etc/passwd";
  open();
  menu->MoreGamesButton();
  menu->PrivacyButton();
  menu->RateUsButton();
  EXPECT_EQ(platform::Links::opened(),
            (std::vector<std::string>{"https://tightspot.example/more-games",
                                      "https://tightspot.example/privacy"}));
}

}  // namespace
}  // namespace game
