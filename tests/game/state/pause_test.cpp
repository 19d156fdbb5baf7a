/*
 * Covers what a player can do to a running level from its panels: pause, resume, answer the quit
 * question, go on to the next level or restart. A pause changes the screen at once but stops the
 * clock after a delay in real time, so the tests look at both moments and at a resume that falls
 * between them. The scene buttons change the stored index and the registry's text first and ask
 * for a scene load, which the tests see after the next frame.
 */
#include <limits>
#include <string>

#include "level_fixture.h"
#include "platform/input/input_system.h"
#include "platform/input/key.h"

namespace game {
namespace {

using platform::Progress;

class PauseTest : public LevelFixture {
 protected:
  // Brings the level to the point where it can be paused: the first frame starts it and the wait
  // carries it past the opening flight.
  void drive(int levelIndex = 0, std::string levelBeingPlayed = "1") {
    build(levelIndex, std::move(levelBeingPlayed));
    frame();
    gameSecondsUntil([&] { return active(general->mainControls); });
  }
};

// The player must have finished a level, or no advertisement would be asked for. The log line
// appears with the button press, while the time scale is still 1 at that point.
TEST_F(PauseTest, PauseShowsThePanelAndFreezesTheGameHalfARealSecondLater) {
  returningPlayer();
  drive();
  general->PauseGameButton();
  EXPECT_FALSE(caution->enabled());
  EXPECT_FALSE(active(general->ReverseSensor));
  EXPECT_FALSE(active(general->CrashInfo));
  EXPECT_TRUE(General::soundsOff);
  EXPECT_FALSE(active(general->mainControls));
  EXPECT_TRUE(active(general->pausePanel));
  EXPECT_FALSE(wheel->enabled());
  EXPECT_TRUE(platform::Log::contains("Time Scale To 0"));
  EXPECT_EQ(platform::Time::timeScale(), 1);

  // Measured on the real clock, which goes on counting once the freeze has set in.
  double frozen = realSecondsUntil([] { return platform::Time::timeScale() == 0; });
  EXPECT_NEAR(frozen, General::kPauseAdvertisementRealSeconds, kFrame);
  EXPECT_TRUE(platform::Advertising::isShowing()) << "asked just before the freeze";
}

TEST_F(PauseTest, PauseFreezesGameTimeWaitsButNotRealTimeOnes) {
  drive();
  // Starts the praise, whose wait in game time ends with the level being stored as finished.
  General::levelComplete = true;
  frame();
  general->PauseGameButton();
  realSecondsUntil([] { return platform::Time::timeScale() == 0; });
  frames(600);
  EXPECT_FALSE(Progress::hasKey("LEVEL01")) << "the praise's game-time wait is frozen";
  general->ResumeGameButton();
  double stored = gameSecondsUntil([] { return Progress::hasKey("LEVEL01"); });
  // Some of the wait had already passed in the half second before the freeze, so what remains
  // after the resume is more than nothing but less than the full praise.
  EXPECT_GT(stored, 0);
  EXPECT_LT(stored, General::kPraiseSeconds);
}

TEST_F(PauseTest, ResumeRestoresTheGameAndTheWheelOnlyForTheWheelMethod) {
  for (int method : {General::kButtonsMethod, General::kSteeringMethod, General::kTiltMethod}) {
    SCOPED_TRACE(method);
    // The level is built in the first round and kept for the others, so the later rounds also show
    // that a level can be paused and resumed repeatedly under a changed control method.
    if (!general) {
      drive();
    }
    Progress::setInt(keys::kController, method);
    general->PauseGameButton();
    realSecondsUntil([] { return platform::Time::timeScale() == 0; });
    general->ResumeGameButton();
    EXPECT_EQ(platform::Time::timeScale(), 1);
    EXPECT_FALSE(General::soundsOff);
    EXPECT_TRUE(active(general->mainControls));
    EXPECT_FALSE(active(general->pausePanel));
    EXPECT_TRUE(active(general->CrashInfo));
    EXPECT_TRUE(caution->enabled());
    EXPECT_TRUE(active(general->PointersStuff[0]));
    EXPECT_EQ(wheel->enabled(), method == General::kSteeringMethod);
    EXPECT_EQ(wheelBackdrop->enabled(), method == General::kSteeringMethod);
  }
}

// Three frames are too few for the freeze to arrive, so the resume has to cancel a pending one.
// The 60 frames afterwards give a forgotten freeze time to show itself.
TEST_F(PauseTest, AResumeBeforeTheFreezeKeepsTheGameRunning) {
  drive();
  general->PauseGameButton();
  frames(3);
  general->ResumeGameButton();
  frames(60);
  EXPECT_EQ(platform::Time::timeScale(), 1);
  EXPECT_TRUE(active(general->mainControls));
}

// The quit question is asked over a paused level: declining it gives back everything the pause
// took, the wheel and the car's sounds included, not only the running clock.
TEST_F(PauseTest, QuitNoResumesTheGameWithEverythingThePauseTook) {
  drive();
  Progress::setInt(keys::kController, General::kSteeringMethod);
  general->PauseGameButton();
  realSecondsUntil([] { return platform::Time::timeScale() == 0; });
  // The panels are swapped by hand, putting the level in the state in which the question is open
  // over a pause.
  general->pausePanel->setActive(false);
  general->quitgamePanel->setActive(true);
  general->QuitGameNo();
  EXPECT_EQ(platform::Time::timeScale(), 1);
  EXPECT_FALSE(General::soundsOff);
  EXPECT_TRUE(active(general->mainControls));
  EXPECT_FALSE(active(general->quitgamePanel));
  EXPECT_FALSE(active(general->pausePanel));
  EXPECT_TRUE(wheel->enabled() && wheelBackdrop->enabled());
  EXPECT_TRUE(caution->enabled());
  frames(60);
  EXPECT_EQ(platform::Time::timeScale(), 1) << "no freeze left pending";
  general->QuitGameYes();
  EXPECT_TRUE(engine.quitRequested());
}

// The back key steps out of whatever is open, one layer a press.
TEST_F(PauseTest, TheBackKeyPausesResumesAndDeclinesTheQuitQuestion) {
  // The key is held for one frame and released for another, so each call counts as a new press and
  // not as the same key still held.
  auto back = [&] {
    platform::InputSystem::current().feed().keyDown(platform::kBackKey);
    frame();
    platform::InputSystem::current().feed().keyUp(platform::kBackKey);
    frame();
  };
  // Uses build and not drive, because the first press must come before the controls are shown.
  build(0, "1");
  frame();
  back();
  EXPECT_FALSE(active(general->pausePanel)) << "nothing to pause during the opening flight";
  gameSecondsUntil([&] { return active(general->mainControls); });

  back();
  EXPECT_TRUE(active(general->pausePanel));
  realSecondsUntil([] { return platform::Time::timeScale() == 0; });
  back();
  EXPECT_FALSE(active(general->pausePanel));
  EXPECT_TRUE(active(general->mainControls));
  EXPECT_EQ(platform::Time::timeScale(), 1);

  // This press pauses again. The question is then opened without waiting for the freeze, so the
  // next press declines it while the freeze is still pending.
  back();
  general->pausePanel->setActive(false);
  general->quitgamePanel->setActive(true);
  back();
  EXPECT_FALSE(active(general->quitgamePanel));
  EXPECT_TRUE(active(general->mainControls));

  General::gameOver = true;
  frame();
  back();
  EXPECT_FALSE(active(general->pausePanel)) << "an ended level has its own panel";
}

// The loader records the requested name and builds nothing, so the level and the registry stay
// alive after a load and can still be examined.
class SceneButtonsTest : public PauseTest {
 protected:
  std::string loaded;
  void SetUp() override {
    engine.setSceneLoader([this](platform::Engine&, const std::string& name) {
      loaded = name;
      return true;
    });
    engine.setActiveSceneName("Scene01");
  }
};

// Both values move by one in their own counting: the text from "5" to "6" and the stored index
// from 4 to 5.
TEST_F(SceneButtonsTest, NextLevelAdvancesBothLevelValuesAndReloadsTheScene) {
  drive(4, "5");
  general->NextLevelButton();
  EXPECT_EQ(registry->LevelBeingPlayed, "6");
  EXPECT_EQ(Progress::getInt(keys::kLevelNumber), 5);
  frame();
  EXPECT_EQ(loaded, "Scene01");
}

// Index 44 is the last, so neither value moves and the menu is loaded in place of the gameplay
// scene.
TEST_F(SceneButtonsTest, NextLevelOnTheLastLevelReturnsToTheMenu) {
  drive(44, "45");
  general->NextLevelButton();
  EXPECT_EQ(registry->LevelBeingPlayed, "45");
  EXPECT_EQ(Progress::getInt(keys::kLevelNumber), 44);
  frame();
  EXPECT_EQ(loaded, General::kMainMenuScene);
}

// A stored index no level has (a hand edit) must not wrap round to a negative level.
TEST_F(SceneButtonsTest, NextLevelAtTheIntegerLimitStaysPut) {
  const int limit = std::numeric_limits<int>::max();
  // Adding 1 to this value would overflow a signed int, which is undefined behaviour in C++ and in
  // practice often gives a negative number.
  drive(limit, std::to_string(limit));
  general->NextLevelButton();
  EXPECT_EQ(registry->LevelBeingPlayed, std::to_string(limit));
  EXPECT_GT(Progress::getInt(keys::kLevelNumber), 0);
}

// The text must be a number as a whole, so "3x" is refused although it begins with a digit.
// Nothing moves and no scene is loaded.
TEST_F(SceneButtonsTest, NextLevelWithALevelThatIsNotANumberDoesNothing) {
  for (const char* text : {"", "abc", "3x"}) {
    SCOPED_TRACE(text);
    if (!general) {
      drive(2, text);
    }
    registry->LevelBeingPlayed = text;
    general->NextLevelButton();
    EXPECT_EQ(registry->LevelBeingPlayed, text);
    EXPECT_EQ(Progress::getInt(keys::kLevelNumber), 2);
    frame();
    EXPECT_TRUE(loaded.empty());
  }
}

TEST_F(SceneButtonsTest, RestartReloadsTheActiveScene) {
  drive();
  general->RestartButton();
  frame();
  EXPECT_EQ(loaded, "Scene01");
}

}  // namespace
}  // namespace game
