// The panels that act once, a while after they are shown: which clock each wait runs on, and
// what hiding a panel early does.

#include "game/menus/delayed_panels.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/ui/image.h"

namespace game {
namespace {

using platform::SceneObject;
using platform::Time;

// A hair over one headless frame. Runs that must end before or after a wait's end are measured in
// it, so no check lands within a rounding error of the moment itself.
constexpr double kFrame = platform::kHeadlessFrameSeconds + 1e-6;

class DelayedPanelsTest : public ::testing::Test {
 protected:
  platform::Engine engine;

  // The log is shared through static calls, so it is emptied here; a line left by an earlier test
  // could otherwise satisfy a check on its contents.
  DelayedPanelsTest() { platform::Log::clear(); }

  // Panels are made with `active` false, so that their component can be added and given its
  // references before setActive(true) shows them and starts the wait.
  SceneObject& object(const std::string& name, bool active) {
    SceneObject& made = engine.createObject(name);
    made.setActive(active);
    return made;
  }
  // Runs frames for `seconds` of real time.
  void runFor(double seconds) { engine.runFor(seconds); }
};

// What a panel component is given, and whether it has done its one act.
struct DelayCase {
  const char* name;
  // Written out as a number, not taken from the component's own constant, so that a changed
  // constant fails the test.
  double seconds;
  // True when the wait runs on at time scale 0, false when it counts only game time.
  bool realTime;
  // Adds the component to a panel that is still hidden and returns a question to ask later: has it
  // acted? The answer reads live objects of the engine by reference, so it must not be asked once
  // the engine is gone.
  std::function<std::function<bool()>(platform::Engine&, SceneObject& panel)> build;
};

class OneStepDelayTest : public DelayedPanelsTest,
                         public ::testing::WithParamInterface<DelayCase> {};

// Does the same as the fixture's object(), but as a free function, because the builders in the
// table have an engine and no fixture.
SceneObject& made(platform::Engine& engine, const std::string& name, bool active) {
  SceneObject& object = engine.createObject(name);
  object.setActive(active);
  return object;
}

// The closure refers to the scene object itself, so each call reads its state at that moment, not
// the state it had when the case was built.
std::function<bool()> showsButton(SceneObject& button) {
  return [&button] { return button.activeSelf(); };
}
std::function<bool()> hidesItself(SceneObject& panel) {
  return [&panel] { return !panel.activeSelf(); };
}

// The real-time rows bring up a button or a group of buttons; the game-time rows hide the panel
// they sit on, and MidTextHandler also gives the controls back.
const DelayCase kDelayCases[] = {
    {"DelayDismiss", 2.3, true,
     [](platform::Engine& engine, SceneObject& panel) {
       SceneObject& button = made(engine, "Cross", false);
       panel.addComponent<DelayDismiss>().CrossButton = &button;
       return showsButton(button);
     }},
    {"DelayLaterButton", 2.5, true,
     [](platform::Engine& engine, SceneObject& panel) {
       SceneObject& button = made(engine, "Later", false);
       panel.addComponent<DelayLaterButton>().LaterButton = &button;
       return showsButton(button);
     }},
    {"OnGameOver", 2.0, true,
     [](platform::Engine& engine, SceneObject& panel) {
       SceneObject& buttons = made(engine, "Restart", false);
       panel.addComponent<OnGameOver>().RestartButtons = &buttons;
       return showsButton(buttons);
     }},
    {"OnPauseEnable", 2.0, true,
     [](platform::Engine& engine, SceneObject& panel) {
       SceneObject& buttons = made(engine, "PauseButtons", false);
       panel.addComponent<OnPauseEnable>().PauseButtons = &buttons;
       return showsButton(buttons);
     }},
    {"DisableItself", 5.0, false,
     [](platform::Engine&, SceneObject& panel) {
       panel.addComponent<DisableItself>();
       return hidesItself(panel);
     }},
    {"AutoDisableCrashNotice", 4.0, false,
     [](platform::Engine&, SceneObject& panel) {
       panel.addComponent<AutoDisableCrashNotice>();
       return hidesItself(panel);
     }},
    {"MidTextHandler", 1.8, false,
     [](platform::Engine& engine, SceneObject& panel) {
       SceneObject& controls = made(engine, "Controls", false);
       auto& drag = made(engine, "Touchpad", true).addComponent<platform::Image>();
       // Switched off first, so that finding it on at the end can only be the handler's doing.
       drag.setRaycastTarget(false);
       auto& handler = panel.addComponent<MidTextHandler>();
       handler.GUI = &controls;
       handler.DragPanelImage = &drag;
       // One act with three effects: the answer is true only when the message is gone, the
       // controls are shown and the drag image takes touches again.
       return std::function<bool()>([&panel, &controls, &drag] {
         return !panel.activeSelf() && controls.activeSelf() && drag.raycastTarget();
       });
     }},
};

// Shown while the game is paused: a wait in real time runs out on time, a wait in game time
// waits for the game to run again and then takes its full length.
TEST_P(OneStepDelayTest, ActsOnceItsWaitIsOverOnItsOwnClock) {
  const DelayCase& c = GetParam();
  SceneObject& panel = object("Panel", false);
  std::function<bool()> acted = c.build(engine, panel);
  // The pause comes before the panel is shown, so the whole first part of the wait falls into
  // stopped game time.
  Time::setTimeScale(0);
  panel.setActive(true);
  // Stops two frames short. For the 2.3 s row that is 2.3 s less two frames, and the two frames
  // run afterwards bring the total to the full 2.3 s.
  runFor(c.seconds - 2 * kFrame);
  EXPECT_FALSE(acted());
  if (c.realTime) {
    runFor(2 * kFrame);
    EXPECT_TRUE(acted());
    return;
  }
  // Far more than the wait in real time: the 5 s row has by now been shown for almost 15 s, and
  // none of it may count.
  runFor(c.seconds * 2);
  EXPECT_FALSE(acted()) << "game time stands still while paused";
  Time::setTimeScale(1);
  // Nothing was used up during the pause, so the full length is measured again from the moment the
  // scale went back to 1.
  runFor(c.seconds - 2 * kFrame);
  EXPECT_FALSE(acted());
  runFor(2 * kFrame);
  EXPECT_TRUE(acted());
}

// The row's name becomes part of the test's name, so it must be unique and made of letters, digits
// and underscores only.
INSTANTIATE_TEST_SUITE_P(Panels, OneStepDelayTest, ::testing::ValuesIn(kDelayCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DelayedPanelsTest, PauseButtonsHideAsThePanelClosesAndWaitAgainAtTheNextOpening) {
  SceneObject& panel = object("PausePanel", false);
  SceneObject& buttons = object("Buttons", false);
  panel.addComponent<OnPauseEnable>().PauseButtons = &buttons;
  panel.setActive(true);
  runFor(OnPauseEnable::kDelayRealSeconds + kFrame);
  ASSERT_TRUE(buttons.activeSelf());
  panel.setActive(false);
  // No frame is run after the panel closes, so the buttons have to go in the closing itself, not
  // at the next update.
  EXPECT_FALSE(buttons.activeSelf()) << "hidden at once";

  // Reopened 1.5 s into a pause that was closed early: the earlier wait is gone.
  panel.setActive(true);
  runFor(1.5);
  panel.setActive(false);
  panel.setActive(true);
  // By now 3 s have passed since the opening before, which is past the 2 s wait, but only 1.5 s
  // since this one. A wait left over from the first opening would have shown the buttons.
  runFor(1.5);
  EXPECT_FALSE(buttons.activeSelf());
  // 1.5 s and 0.5 s make up the 2 s of the second opening; the extra frame carries it past the
  // end.
  runFor(0.5 + kFrame);
  EXPECT_TRUE(buttons.activeSelf());
}

TEST_F(DelayedPanelsTest, GameOverButtonsAreAnnouncedInTheLog) {
  SceneObject& panel = object("GameOverPanel", false);
  SceneObject& buttons = object("Buttons", false);
  panel.addComponent<OnGameOver>().RestartButtons = &buttons;
  panel.setActive(true);
  runFor(OnGameOver::kDelayRealSeconds + kFrame);
  // The text must match what OnGameOver logs letter for letter, so the two have to be changed
  // together.
  EXPECT_TRUE(platform::Log::contains("Turning On Restart buttonms"));
}

TEST_F(DelayedPanelsTest, ACrashNoticeShownAgainWaitsAfreshAndAnEarlyHidingLeavesNothingPending) {
  SceneObject& notice = object("CrashInfo", false);
  auto& hider = notice.addComponent<AutoDisableCrashNotice>();
  notice.setActive(true);
  runFor(3);
  // A second crash shows the notice again, as the car does: off and on.
  notice.setActive(false);
  notice.setActive(true);
  // 6 s after the first showing but only 3 s after the second, so a 4 s wait still running from
  // the first would have hidden the notice by now.
  runFor(3);
  EXPECT_TRUE(notice.activeSelf()) << "4 s from the second crash, not the first";
  runFor(1 + kFrame);
  EXPECT_FALSE(notice.activeSelf());

  notice.setActive(true);
  // Only the component is switched off, while the notice stays active. The 5 s that follow outlast
  // the 4 s wait, so a wait still pending would show.
  hider.setEnabled(false);
  runFor(5);
  EXPECT_TRUE(notice.activeSelf()) << "switching the component off cancels its wait";
}

TEST_F(DelayedPanelsTest, AMessageHiddenEarlyGivesTheControlsBackAtOnce) {
  SceneObject& message = object("MidText", false);
  SceneObject& controls = object("Controls", false);
  auto& handler = message.addComponent<MidTextHandler>();
  handler.GUI = &controls;
  message.setActive(true);
  runFor(1);
  // Hidden 1 s into a wait of 1.8 s. The controls must come back without a frame being run, or a
  // player who loses the message early would be left without them.
  message.setActive(false);
  EXPECT_TRUE(controls.activeSelf());
  // DragPanelImage was not set in this test either, so the second showing runs its full wait with
  // both references empty and must still hide the message.
  handler.GUI = nullptr;
  message.setActive(true);
  runFor(MidTextHandler::kShownSeconds + kFrame);
  EXPECT_FALSE(message.activeSelf()) << "missing references are skipped";
}

}  // namespace
}  // namespace game
