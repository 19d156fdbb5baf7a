// The locks on the tutorial panels: each locks exactly the controls its lesson does not teach
// while its panel is shown, and gives back what it should when the panel is hidden.

#include <gtest/gtest.h>

#include <vector>

#include "game/tutorials/disable_non_tutorial.h"
#include "platform/core/engine.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"

namespace game {
namespace {

// The driving overlay's controls as the locks see them: buttons, a touchpad, two pedal
// images and the steering wheel image, plus the panel the lock sits on.
class Locks : public ::testing::Test {
 protected:
  platform::Engine engine;
  platform::SceneObject* controls = nullptr;
  platform::Button* camera = nullptr;
  platform::Button* reverse = nullptr;
  platform::Button* unlisted = nullptr;
  platform::SceneObject* touchpad = nullptr;
  platform::SceneObject* gas = nullptr;
  platform::SceneObject* brake = nullptr;
  platform::Image* wheel = nullptr;
  platform::SceneObject* panel = nullptr;

  Locks() {
    controls = &engine.createObject("Controls");
    camera = &button("CameraButton");
    reverse = &button("ReverseButton");
    unlisted = &button("PauseButton");
    touchpad = &child("Touchpad0");
    touchpad->addComponent<platform::Image>();
    gas = &child("Accelerator");
    gas->addComponent<platform::Image>();
    brake = &child("Brake1");
    brake->addComponent<platform::Image>();
    wheel = &child("SteeringWheel").addComponent<platform::Image>();
    panel = &child("Panel");
    panel->setActive(false);
  }

  platform::SceneObject& child(const char* name) {
    return engine.createObject(name, &controls->transform());
  }
  platform::Button& button(const char* name) {
    platform::SceneObject& object = child(name);
    object.addComponent<platform::Image>();
    return object.addComponent<platform::Button>();
  }
  // Listed with an empty entry between them, as a scene may leave one.
  TutorialButtons listed() { return {camera, nullptr, reverse}; }

  bool touchable(platform::SceneObject* pedal) {
    return pedal->getComponent<platform::Image>()->raycastTarget();
  }
  void expectButtonsEnabled(bool enabled) {
    EXPECT_EQ(camera->enabled(), enabled);
    EXPECT_EQ(reverse->enabled(), enabled);
    EXPECT_TRUE(unlisted->enabled()) << "only the listed buttons are locked";
  }
  void show() {
    panel->setActive(true);
    engine.runFrame();
  }
  void hide() {
    panel->setActive(false);
    engine.runFrame();
  }
};

TEST_F(Locks, FirstLessonLocksButtonsTouchpadAndWheelAndGivesBackOnlyTheButtons) {
  auto& lock = panel->addComponent<DisableNonTutorial>();
  lock.ControlButtons = listed();
  lock.Touchpad = touchpad;
  lock.SteeringImage = wheel;

  show();
  expectButtonsEnabled(false);
  EXPECT_FALSE(touchpad->activeSelf());
  EXPECT_FALSE(wheel->raycastTarget());
  EXPECT_TRUE(touchable(gas) && touchable(brake)) << "the pedals are the lesson";

  hide();
  expectButtonsEnabled(true);
  EXPECT_FALSE(touchpad->activeSelf()) << "stays hidden for the rest of the level";
  EXPECT_FALSE(wheel->raycastTarget()) << "stays untouchable for the rest of the level";
}

TEST_F(Locks, FirstLessonWithoutASteeringImageStillLocksTheRest) {
  auto& lock = panel->addComponent<DisableNonTutorial>();
  lock.ControlButtons = listed();
  lock.Touchpad = touchpad;

  show();
  expectButtonsEnabled(false);
  EXPECT_FALSE(touchpad->activeSelf());
  EXPECT_TRUE(wheel->raycastTarget());
  hide();
  expectButtonsEnabled(true);
}

TEST_F(Locks, SecondLessonLocksPedalsAndButtonsButLeavesTheTouchpad) {
  auto& lock = panel->addComponent<DisableNonTutorial_Second>();
  lock.ControlButtons = listed();
  lock.Gas = gas;
  lock.Brake = brake;

  show();
  expectButtonsEnabled(false);
  EXPECT_FALSE(touchable(gas));
  EXPECT_FALSE(touchable(brake));
  EXPECT_TRUE(touchpad->activeSelf()) << "dragging is the lesson";
  EXPECT_TRUE(wheel->raycastTarget());

  hide();
  expectButtonsEnabled(true);
  EXPECT_TRUE(touchable(gas));
  EXPECT_TRUE(touchable(brake));
}

TEST_F(Locks, ThirdLessonLocksPedalsTouchpadAndButtonsAndGivesAllBack) {
  auto& lock = panel->addComponent<DisableNonTutorial_Third>();
  lock.ControlButtons = {camera, nullptr};
  lock.Touchpad = touchpad;
  lock.Gas = gas;
  lock.Brake = brake;

  show();
  EXPECT_FALSE(camera->enabled());
  EXPECT_TRUE(reverse->enabled()) << "the reverse button is the lesson";
  EXPECT_FALSE(touchable(gas));
  EXPECT_FALSE(touchable(brake));
  EXPECT_FALSE(touchpad->activeSelf());
  EXPECT_TRUE(wheel->raycastTarget());

  hide();
  EXPECT_TRUE(camera->enabled());
  EXPECT_TRUE(touchable(gas));
  EXPECT_TRUE(touchable(brake));
  EXPECT_TRUE(touchpad->activeSelf());
}

TEST_F(Locks, FallHintLocksOnlyTheButtons) {
  panel->addComponent<DisableNonTutorial_Fell>().ControlButtons = listed();

  show();
  expectButtonsEnabled(false);
  EXPECT_TRUE(touchable(gas) && touchable(brake));
  EXPECT_TRUE(touchpad->activeSelf());
  hide();
  expectButtonsEnabled(true);
}

// Showing the panel again locks again: the lock follows the panel, it keeps no state.
TEST_F(Locks, EachShowingOfThePanelLocksAgain) {
  auto& lock = panel->addComponent<DisableNonTutorial_Second>();
  lock.ControlButtons = listed();
  lock.Gas = gas;
  lock.Brake = brake;
  show();
  hide();
  show();
  expectButtonsEnabled(false);
  EXPECT_FALSE(touchable(gas));
}

// A locked button ignores a press on it while staying on screen.
TEST_F(Locks, ALockedButtonIsStillShown) {
  panel->addComponent<DisableNonTutorial_Fell>().ControlButtons = listed();
  show();
  EXPECT_TRUE(camera->sceneObject().activeInHierarchy());
  EXPECT_FALSE(camera->isActiveAndEnabled());
}

}  // namespace
}  // namespace game
