// The level-complete panel's buttons: straight after 2.5 s of real time, or through the rating
// prompt after the levels that offer it.

#include "game/menus/delay_level_buttons.h"

#include <gtest/gtest.h>

#include <string>

#include "game/level/general.h"
#include "game/state/custom_player_prefs.h"
#include "game/state/game_manager.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/store/progress.h"

namespace game {
namespace {

using platform::SceneObject;
using platform::Time;

// Shows the level-complete panel with game time stopped and checks what appears after the
// real-time delay: the buttons, or the rating prompt in their place. Showing the panel starts the
// wait, and its end picks one of the two from the layout's tag, the stored rated flag and whether
// a prompt is set. Once the prompt has closed, DelayForRatePanel starts a second wait, in game
// time, that brings up the buttons. The tests stop shortly before and after each deadline, using
// this value, slightly longer than a frame, as the margin.
constexpr double kFrame = platform::kHeadlessFrameSeconds + 1e-6;

class DelayLevelButtonsTest : public ::testing::Test {
 protected:
  platform::Engine engine;
  SceneObject* layout = nullptr;
  SceneObject* panel = nullptr;
  SceneObject* buttons = nullptr;
  SceneObject* prompt = nullptr;
  SceneObject* topStars = nullptr;
  DelayLevelButtons* delay = nullptr;

  DelayLevelButtonsTest() {
    // The saved progress and the log are static and outlive a single test, so a rated flag or a
    // log line from an earlier one would otherwise carry over.
    platform::Progress::reset();
    platform::Log::clear();
    engine.createObject("GameManager").addComponent<GameManager>().LevelBeingPlayed = "7";
    // The name ends in the level number set above; the tag that decides about the prompt is put on
    // this object.
    layout = &object("Level7", true);
    buttons = &object("Buttons", false);
    prompt = &object("RatingPrompt", false);
    topStars = &object("TopStars", true);
    panel = &object("CompletePanel", false);
    delay = &panel->addComponent<DelayLevelButtons>();
    delay->CompleteButtons = buttons;
    delay->RatingPanel = prompt;
    delay->TopStarsPanel = topStars;
  }

  SceneObject& object(const std::string& name, bool active) {
    SceneObject& made = engine.createObject(name);
    made.setActive(active);
    return made;
  }

  // The level is won; the panel comes up while the game stands still behind it.
  void showPanel() {
    // With the scale at zero a delay counted in game time would never end, so the tests pass only
    // if the first wait uses real time.
    Time::setTimeScale(0);
    panel->setActive(true);
  }
  void waitForTheButtonsDelay() {
    // Two frames short of the deadline neither may show yet; the two frames after the check carry
    // the wait past it.
    engine.runFor(DelayLevelButtons::kButtonsDelayRealSeconds - 2 * kFrame);
    EXPECT_FALSE(buttons->activeSelf() || prompt->activeSelf()) << "not before 2.5 s";
    engine.runFor(2 * kFrame);
  }
};

// One row of conditions and its outcome. The last field decides both checks, since the buttons
// must show exactly when the prompt does not.
struct ButtonsCase {
  const char* name;
  const char* layoutTag;
  bool layoutFound;
  bool rated;
  bool promptConfigured;
  bool promptShown;
};

class ButtonsOrPromptTest : public DelayLevelButtonsTest,
                            public ::testing::WithParamInterface<ButtonsCase> {};

TEST_P(ButtonsOrPromptTest, AfterTwoAndAHalfRealSeconds) {
  const ButtonsCase& c = GetParam();
  layout->setTag(c.layoutTag);
  if (!c.layoutFound) {
    // An inactive layout is not found by the lookup, so its tag cannot be read even though it is
    // set.
    layout->setActive(false);
  }
  if (c.rated) {
    platform::Progress::setInt(keys::kIsAppRated, 1);
  }
  if (!c.promptConfigured) {
    delay->RatingPanel = nullptr;
  }
  showPanel();
  // Hidden as soon as the panel is enabled, before a frame has run.
  EXPECT_FALSE(topStars->activeSelf());
  waitForTheButtonsDelay();
  EXPECT_EQ(prompt->activeSelf(), c.promptShown);
  EXPECT_EQ(buttons->activeSelf(), !c.promptShown);
  EXPECT_TRUE(platform::Log::contains("Turning On Level COmplete buttonms"));
}

// Only the second row shows the prompt. Each of the others changes one of its conditions, which is
// enough to bring the buttons instead.
INSTANTIATE_TEST_SUITE_P(
    Levels, ButtonsOrPromptTest,
    ::testing::Values(ButtonsCase{"PlainLevel", "Untagged", true, false, true, false},
                      ButtonsCase{"RatingLevelNotRated", "RatingLevel", true, false, true, true},
                      ButtonsCase{"RatingLevelRated", "RatingLevel", true, true, true, false},
                      ButtonsCase{"LayoutNotFound", "RatingLevel", false, false, true, false},
                      // No prompt in the scene yet: the player is not left without buttons.
                      ButtonsCase{"NoPromptConfigured", "RatingLevel", true, false, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DelayLevelButtonsTest, ButtonsFollowTheClosedPromptTwoGameSecondsLater) {
  layout->setTag(std::string(General::kRatingLevelTag));
  showPanel();
  waitForTheButtonsDelay();
  ASSERT_TRUE(prompt->activeSelf());
  prompt->setActive(false);
  delay->DelayForRatePanel();
  // Five real seconds exceed the whole second wait, yet none of them may count towards it while
  // the scale is zero.
  engine.runFor(5);
  EXPECT_FALSE(buttons->activeSelf()) << "game time stands still while paused";
  Time::setTimeScale(1);
  // The wait is made of two equal steps, so after one of them the buttons must still be hidden.
  engine.runFor(2 * DelayLevelButtons::kAfterPromptStepSeconds - 2 * kFrame);
  EXPECT_FALSE(buttons->activeSelf());
  engine.runFor(2 * kFrame);
  EXPECT_TRUE(buttons->activeSelf());
}

TEST_F(DelayLevelButtonsTest, AClosedPromptOnAHiddenPanelLeavesTheButtonsHidden) {
  // The panel is still inactive here, so the call must not start a wait that shows the buttons
  // later.
  delay->DelayForRatePanel();
  engine.runFor(3);
  EXPECT_FALSE(buttons->activeSelf()) << "panel never shown";
  layout->setTag(std::string(General::kRatingLevelTag));
  showPanel();
  waitForTheButtonsDelay();
  // Game time runs again, so a wait started by mistake would finish within the three seconds below
  // and be noticed.
  Time::setTimeScale(1);
  delay->setEnabled(false);
  delay->DelayForRatePanel();
  engine.runFor(3);
  EXPECT_FALSE(buttons->activeSelf()) << "component switched off";
}

}  // namespace
}  // namespace game
