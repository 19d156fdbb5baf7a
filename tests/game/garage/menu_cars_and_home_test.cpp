// The menu's car display shows the stored car, and the garage's back button goes to the menu's
// level selection after its click, on game time.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/garage/main_menu_cars.h"
#include "game/garage/to_home.h"
#include "game/state/custom_player_prefs.h"
#include "game/state/game_manager.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/store/progress.h"

namespace game {
namespace {

// A fixed step makes the waits below come out the same on every run: 0.75 seconds is 45 frames.
constexpr float kFrame = 1.0f / 60.0f;

// The three flags say which model must be active afterwards; exactly one is set in each case.
struct MenuCase {
  const char* stored;  // nullptr: nothing stored
  bool vantor, jeep, mustang;
};

class MainMenuCarsTest : public ::testing::TestWithParam<MenuCase> {
 protected:
  platform::Engine engine;
};

// The display and its models start inactive. Switching the display on is what makes it read the
// store, so its three references must be set by then, and a model found active can only have been
// switched on by the display.
TEST_P(MainMenuCarsTest, ShowsTheStoredCarAndLeavesTheOthersAsTheSceneHasThem) {
  const MenuCase& c = GetParam();
  // The store is shared by the whole process, so a car stored by the case before would otherwise
  // show up in the one with nothing stored.
  platform::Progress::reset();
  if (c.stored) {
    platform::Progress::setString(CustomPlayerPrefs::CurrectCar(), c.stored);
  }
  platform::SceneObject& display = engine.createObject("MenuCarDisplay");
  display.setActive(false);
  std::vector<platform::SceneObject*> models;
  for (const char* name : {"Vantor", "Jeep", "Mustang"}) {
    models.push_back(&engine.createObject(name, &display.transform()));
    models.back()->setActive(false);
  }
  auto& cars = display.addComponent<MainMenuCars>();
  cars.Vantor = models[0];
  cars.Jeep = models[1];
  cars.Mustang = models[2];
  display.setActive(true);  // created with the menu

  EXPECT_EQ(models[0]->activeSelf(), c.vantor);
  EXPECT_EQ(models[1]->activeSelf(), c.jeep);
  EXPECT_EQ(models[2]->activeSelf(), c.mustang);
  EXPECT_EQ(platform::Progress::hasKey(CustomPlayerPrefs::CurrectCar()), c.stored != nullptr)
      << "the display stores nothing";

  // An unknown name is treated differently here than at start-up. A stored "Lorry" falls back to
  // the Vantor, but a direct call with it keeps the models as they are: in the Jeep case the
  // Vantor stays off.
  cars.ManageCars("Lorry");
  EXPECT_EQ(models[0]->activeSelf(), c.vantor) << "a name of no car changes nothing";
}

INSTANTIATE_TEST_SUITE_P(StoredChoices, MainMenuCarsTest,
                         ::testing::Values(MenuCase{nullptr, true, false, false},
                                           MenuCase{"None", true, false, false},
                                           MenuCase{"Lorry", true, false, false},
                                           MenuCase{"Vantor", true, false, false},
                                           MenuCase{"Jeep", false, true, false},
                                           MenuCase{"Mustang", false, false, true}),
                         [](const auto& info) {
                           return std::string(info.param.stored ? info.param.stored : "Nothing");
                         });

// The engine's scene loader is replaced by one that only notes the name and reports success. The
// tests can thus see which scene was asked for, and when, while the garage objects stay in place.
class ToHomeTest : public ::testing::Test {
 protected:
  platform::Engine engine;
  std::vector<std::string> loaded;
  GameManager* registry = nullptr;
  platform::AudioSource* click = nullptr;
  ToHome* home = nullptr;

  ToHomeTest() {
    platform::Log::clear();
    engine.setSceneLoader([this](platform::Engine&, const std::string& name) {
      loaded.push_back(name);
      return true;
    });
    registry = &engine.createObject("GameManager").addComponent<GameManager>();
    platform::SceneObject& garage = engine.createObject("Garage");
    click = &garage.addComponent<platform::AudioSource>();
    // 8000 samples at a rate of 8000 make one second of silence, enough to be still playing when
    // the test looks.
    click->setClip(std::make_shared<platform::AudioClip>(1, 8000, std::vector<float>(8000, 0.0f)));
    home = &garage.addComponent<ToHome>();
    home->AudioEffects = click;
    // One frame passes before the button is used, so the components have started.
    engine.runFrame(kFrame);
  }
};

// Looks just before and just after the end of the wait, at 0.75 and 0.85 seconds. The flag must
// not be set early, and it has to come together with the scene request, as the menu reads it on
// opening.
TEST_F(ToHomeTest, ClicksThenOpensTheMenuLevelSelectionAfterTheWait) {
  home->ToHomeScene();
  EXPECT_TRUE(click->isPlaying()) << "the sound comes first";
  EXPECT_FALSE(registry->LoadLevelScreen);

  engine.runFor(0.75f, kFrame);
  EXPECT_FALSE(registry->LoadLevelScreen);
  EXPECT_TRUE(loaded.empty());

  engine.runFor(0.1f, kFrame);
  EXPECT_TRUE(registry->LoadLevelScreen);
  EXPECT_EQ(loaded, std::vector<std::string>{"MainMenu - Baked"});
}

TEST_F(ToHomeTest, TheWaitIsInGameTime) {
  platform::Time::setTimeScale(0);
  home->ToHomeScene();
  engine.runFor(3, kFrame);
  EXPECT_TRUE(loaded.empty()) << "paused, the wait does not run";
  platform::Time::setTimeScale(0.5f);
  engine.runFor(1.5f, kFrame);
  EXPECT_TRUE(loaded.empty()) << "0.75 s of game time so far";
  engine.runFor(0.2f, kFrame);
  EXPECT_EQ(loaded.size(), 1u);
}

// The wait must not depend on the sound. One second is past its end, and a count of exactly one
// also shows that the menu is asked for once.
TEST_F(ToHomeTest, WithoutItsClickSoundTheButtonStillGoesHome) {
  home->AudioEffects = nullptr;
  home->ToHomeScene();
  engine.runFor(1, kFrame);
  EXPECT_EQ(loaded.size(), 1u);
}

}  // namespace
}  // namespace game
