// The gameplay scene's panels as shipped: the pause, game-over and complete panels show their
// buttons a moment after they appear, the pause panel's quit button asks first, and the crash
// notice hides itself.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "game/level/general.h"
#include "game/menus/delay_level_buttons.h"
#include "game/menus/delayed_panels.h"
#include "game/promotion/rate_game.h"
#include "game/state/custom_player_prefs.h"
#include "game/state/game_manager.h"
#include "platform/core/engine.h"
#include "platform/store/progress.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "tests/game/shipped_scene.h"

namespace game {
namespace {

constexpr double kFrame = platform::kHeadlessFrameSeconds + 1e-6;

class Scene01PanelsTest : public ::testing::Test, protected ShippedScene {
 protected:
  General* general = nullptr;

  // The level being played, from 1; each case may also prepare the store before the scene loads.
  virtual int level() const { return 1; }
  virtual void prepareStore() {}

  void SetUp() override {
    platform::Progress::setInt(keys::kLevelNumber, level() - 1);
    prepareStore();
    ASSERT_TRUE(load("Scene01"));
    GameManager::instance->LevelBeingPlayed = std::to_string(level());
    general = General::Instance.get().get();
    ASSERT_TRUE(general);
    engine.runFor(4.5);  // the opening flight
  }

  platform::SceneObject& buttonsOf(const platform::Ref<platform::SceneObject>& panel) {
    return panel->transform().find("Buttons")->sceneObject();
  }
  // Real seconds from now until `done` holds.
  double realSecondsUntil(const std::function<bool()>& done) {
    double from = engine.time().unscaledTime;
    while (!done() && engine.time().unscaledTime - from < 30) {
      engine.runFrame();
    }
    return engine.time().unscaledTime - from;
  }
};

TEST_F(Scene01PanelsTest, PauseButtonsComeTwoSecondsIntoEveryPauseAndQuitAsksFirst) {
  general->PauseGameButton();
  platform::SceneObject& buttons = buttonsOf(general->pausePanel);
  EXPECT_FALSE(buttons.activeSelf());
  EXPECT_NEAR(realSecondsUntil([&] { return buttons.activeSelf(); }),
              OnPauseEnable::kDelayRealSeconds, kFrame);
  general->ResumeGameButton();
  EXPECT_FALSE(buttons.activeSelf()) << "hidden with the panel";

  general->PauseGameButton();
  engine.runFor(OnPauseEnable::kDelayRealSeconds + kFrame);
  buttons.transform()
      .find("QuitButton")
      ->sceneObject()
      .getComponent<platform::Button>()
      ->onClick()
      .invoke();
  EXPECT_TRUE(general->quitgamePanel->activeSelf());
  EXPECT_FALSE(general->pausePanel->activeSelf());
  general->quitgamePanel->transform()
      .find("NoButton")
      ->sceneObject()
      .getComponent<platform::Button>()
      ->onClick()
      .invoke();
  EXPECT_FALSE(general->quitgamePanel->activeSelf());
  EXPECT_EQ(platform::Time::timeScale(), 1);
  EXPECT_FALSE(General::soundsOff) << "the engine is heard again";
  EXPECT_TRUE(general->mainControls->activeSelf());
  EXPECT_TRUE(general->steeringWheel->enabled()) << "the wheel steers again";
}

// The player is told which level this is, on the driving view and on the complete panel, and a
// crash says what it cost: "Crashed! 2 (star) left", the number being the notice's first text,
// and "Crashed! Last star lost" once none is left.
TEST_F(Scene01PanelsTest, TheLevelIsNamedAndACrashSaysWhatItCost) {
  auto text = [&](const char* path) {
    platform::SceneObject* object = engine.find(path);
    EXPECT_TRUE(object) << path;
    return object ? object->getComponent<platform::Text>()->text() : std::string();
  };
  EXPECT_EQ(text("DrivingView/Stars/LevelName/Label"), "Level 1");
  platform::SceneObject* notice = general->CrashInfo.get();
  ASSERT_TRUE(notice);
  notice->setActive(true);
  EXPECT_EQ(notice->getComponentInChildren<platform::Text>(),
            engine.find("DrivingView/CrashInfo/StarsLeft")->getComponent<platform::Text>());
  EXPECT_EQ(text("DrivingView/CrashInfo/Title"), "Crashed!");
  EXPECT_EQ(text("DrivingView/CrashInfo/Left"), "left");
  // The crash that spends the last star: the car writes 0, the notice words it plainly, and the
  // number stays the text the car writes into.
  // Finding an object by path sees only active ones.
  auto shown = [&](const char* path) { return engine.find(path) != nullptr; };
  platform::Text* number = notice->getComponentInChildren<platform::Text>();
  number->setText("0");
  engine.runFrame();
  EXPECT_TRUE(shown("DrivingView/CrashInfo/LastStar"));
  EXPECT_EQ(text("DrivingView/CrashInfo/LastStar"), "Last star lost");
  EXPECT_FALSE(number->enabled()) << "no bare 0";
  EXPECT_FALSE(shown("DrivingView/CrashInfo/Star"));
  EXPECT_FALSE(shown("DrivingView/CrashInfo/Left"));
  EXPECT_EQ(notice->getComponentInChildren<platform::Text>(), number);
  number->setText("2");
  engine.runFrame();
  EXPECT_TRUE(number->enabled());
  EXPECT_TRUE(shown("DrivingView/CrashInfo/Left"));
  EXPECT_FALSE(shown("DrivingView/CrashInfo/LastStar"));
  General::levelComplete = true;
  realSecondsUntil([&] { return general->completePanel->activeSelf(); });
  engine.runFrame();
  EXPECT_EQ(text("CompletePanel/Title"), "Level 1 Complete");
  EXPECT_FALSE(engine.find("DrivingView/Stars/LevelName")) << "hidden with the top stars";
}

// The panel names the level in its own title, so the driving view's label no longer shows
// through it.
TEST_F(Scene01PanelsTest, GameOverButtonsComeTwoSecondsAfterThePanelNamingTheLevel) {
  platform::SceneObject* topStars = engine.find("DrivingView/Stars");
  ASSERT_TRUE(topStars);
  General::gameOver = true;
  realSecondsUntil([&] { return general->gameoverPanel->activeSelf(); });
  engine.runFrame();
  EXPECT_FALSE(topStars->activeSelf());
  EXPECT_EQ(engine.find("GameOverPanel/Title")->getComponent<platform::Text>()->text(),
            "Level 1 Failed");
  platform::SceneObject& buttons = buttonsOf(general->gameoverPanel);
  EXPECT_FALSE(buttons.activeSelf());
  EXPECT_NEAR(realSecondsUntil([&] { return buttons.activeSelf(); }), OnGameOver::kDelayRealSeconds,
              kFrame);
}

TEST_F(Scene01PanelsTest, CompleteButtonsComeTwoAndAHalfSecondsAfterThePanelWithTheTopStarsGone) {
  platform::SceneObject* topStars = engine.find("DrivingView/Stars");
  ASSERT_TRUE(topStars);
  General::levelComplete = true;
  realSecondsUntil([&] { return general->completePanel->activeSelf(); });
  EXPECT_FALSE(topStars->activeSelf());
  auto* delay = general->completePanel->getComponent<DelayLevelButtons>();
  ASSERT_TRUE(delay);
  ASSERT_TRUE(delay->RatingPanel) << "the rating prompt, shown only after the levels tagged for it";
  EXPECT_EQ(delay->RatingPanel->name(), "Prompt");
  EXPECT_FALSE(delay->RatingPanel->activeSelf()) << "level 1 is not one of them";
  platform::SceneObject& buttons = buttonsOf(general->completePanel);
  EXPECT_FALSE(buttons.activeSelf());
  EXPECT_NEAR(realSecondsUntil([&] { return buttons.activeSelf(); }),
              DelayLevelButtons::kButtonsDelayRealSeconds, kFrame);
}

TEST_F(Scene01PanelsTest, TheCrashNoticeHidesFourGameSecondsAfterACrashShowsIt) {
  ASSERT_TRUE(general->CrashInfo);
  general->CrashInfo->setActive(true);
  engine.runFor(AutoDisableCrashNotice::kShownSeconds - 2 * kFrame);
  EXPECT_TRUE(general->CrashInfo->activeSelf());
  engine.runFor(2 * kFrame);
  EXPECT_FALSE(general->CrashInfo->activeSelf());
}

// Level 5 is one of the levels after which the game asks for a rating, and by then the player has
// started the game often enough for the prompt to be due.
class RatingLevelPanelsTest : public Scene01PanelsTest {
 protected:
  static constexpr int kStartsBefore = 4;
  int level() const override { return 5; }
  void prepareStore() override {
    platform::Progress::setInt(keys::kGameOpenCounter, kStartsBefore);
  }
};

TEST_F(RatingLevelPanelsTest, TheRatingPromptAsksBeforeTheCompleteButtonsWhichFollowItsClosing) {
  General::levelComplete = true;
  realSecondsUntil([&] { return general->completePanel->activeSelf(); });
  platform::SceneObject* ratingPanel = engine.find("RatingPanel");
  ASSERT_TRUE(ratingPanel);
  platform::Transform* promptTransform = ratingPanel->transform().find("Prompt");
  ASSERT_TRUE(promptTransform);
  platform::SceneObject* prompt = &promptTransform->sceneObject();
  platform::SceneObject& buttons = buttonsOf(general->completePanel);
  EXPECT_NEAR(realSecondsUntil([&] { return prompt->activeSelf(); }),
              DelayLevelButtons::kButtonsDelayRealSeconds, kFrame);
  EXPECT_FALSE(buttons.activeSelf()) << "the question comes first";
  EXPECT_TRUE(prompt->transform().find("MainPanel")->sceneObject().activeSelf())
      << "it asks for stars";

  prompt->getComponent<RateGame>()->RateLater();
  EXPECT_FALSE(prompt->activeSelf());
  EXPECT_NEAR(realSecondsUntil([&] { return buttons.activeSelf(); }),
              2 * DelayLevelButtons::kAfterPromptStepSeconds, kFrame);
}

}  // namespace
}  // namespace game
