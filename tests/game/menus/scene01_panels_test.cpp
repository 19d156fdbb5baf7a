// The gameplay scene's panels as shipped: the pause, game-over and complete panels show their
// buttons a moment after they appear, the pause panel's quit button asks first, and the crash
// notice hides itself.

#include <gtest/gtest.h>

#include <functional>

#include "app/component_catalogue.h"
#include "game/menus/delay_level_buttons.h"
#include "game/menus/delayed_panels.h"
#include "game/state/game_manager.h"
#include "game/state/general.h"
#include "platform/core/asset.h"
#include "platform/core/engine.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/scene_loader.h"
#include "platform/services/advertising.h"
#include "platform/services/analytics.h"
#include "platform/store/progress.h"
#include "platform/ui/button.h"

namespace game {
namespace {

constexpr double kFrame = platform::kHeadlessFrameSeconds + 1e-6;

class Scene01PanelsTest : public ::testing::Test {
 protected:
  platform::Engine engine;
  platform::ComponentRegistry registry;
  platform::SceneLoader loader{registry};
  General* general = nullptr;

  void SetUp() override {
    platform::Progress::reset();
    platform::Analytics::open({});
    platform::Advertising::reset();
    platform::AssetLibrary::setRoot(TIGHT_SPOT_SOURCE_DIR "/assets");
    app::registerBuiltInAssets();
    app::registerComponents(registry);
    loader.install(engine);
    ASSERT_TRUE(engine.loadSceneNow("Scene01"));
    GameManager::instance->LevelBeingPlayed = "1";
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
  general->QuitGameNo();
  EXPECT_EQ(platform::Time::timeScale(), 1);
}

TEST_F(Scene01PanelsTest, GameOverButtonsComeTwoSecondsAfterThePanel) {
  General::gameOver = true;
  realSecondsUntil([&] { return general->gameoverPanel->activeSelf(); });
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

}  // namespace
}  // namespace game
