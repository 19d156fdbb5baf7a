// The lessons as the gameplay scene ships them: level 1 teaches the pedals, level 2 the camera
// drag, level 3 the reverse button, each once; the fall hint shows when the car drops to the
// floor; each panel locks what it should and the player can close it.

#include <gtest/gtest.h>

#include <string>

#include "game/cameras/top_down_camera.h"
#include "game/level/general.h"
#include "game/state/custom_player_prefs.h"
#include "game/vehicle/car_controller.h"
#include "game/vehicle/get_ground_hit_script.h"
#include "platform/core/engine.h"
#include "platform/core/transform.h"
#include "platform/input/input_system.h"
#include "platform/store/progress.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "tests/game/shipped_scene.h"

namespace game {
namespace {

// Drives the shipped scene through the pointer dispatch and reads lock states back from the
// controls. A test calls play() first: level is null until then, and control() and the helpers
// built on it go through level. After a further load() the test must fetch level again, because
// the old pointer belongs to the replaced scene.
class Scene01Tutorials : public ::testing::Test, protected ShippedScene {
 protected:
  General* level = nullptr;

  Scene01Tutorials() { platform::InputSystem::current().setScreenSize(1280, 720); }

  // levelIndex counts from zero, so 0 is level 1. The number is stored before the load so that the
  // scene starts on it; a test that wants a lesson counted as seen must likewise write its key
  // before calling this.
  void play(int levelIndex) {
    platform::Progress::setInt(keys::kLevelNumber, levelIndex);
    ASSERT_TRUE(load("Scene01"));
    level = General::Instance.get().get();
    ASSERT_TRUE(level);
  }

  // Found below the controls canvas, which the scene's path lookup skips while it is hidden.
  platform::SceneObject& control(const char* path) {
    platform::Transform* found = level->mainControls->transform().find(path);
    EXPECT_TRUE(found) << path;
    return found->sceneObject();
  }
  // Reads the button's own flag, which the locks switch, so the answer does not depend on the
  // button being on screen.
  bool buttonEnabled(const char* path) {
    return control(path).getComponent<platform::Button>()->enabled();
  }
  bool touchable(const char* path) {
    return control(path).getComponent<platform::Image>()->raycastTarget();
  }

  platform::Vec2 centre(const char* path) {
    // Corners 0 and 2 lie diagonally opposite, so their average is the middle: (100, 50) and (300,
    // 150) give (200, 100).
    auto corners = control(path).getComponent<platform::RectTransform>()->worldCorners();
    return {(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2};
  }
  void tap(const char* path) {
    // The position is taken once, before the press, so the release lands on the same point even if
    // the press moves or hides the control. Press and release each get a frame of their own.
    platform::Vec2 at = centre(path);
    auto& feed = platform::InputSystem::current().feed();
    feed.touchDown(0, at);
    engine.runFrame();
    feed.touchUp(0, at);
    engine.runFrame();
  }
  void dragAcrossTheTouchpad() {
    platform::Vec2 finger = centre("Touchpad0");
    auto& feed = platform::InputSystem::current().feed();
    feed.touchDown(0, finger);
    engine.runFrame();
    // Ten moves of 30 carry the finger 300 to the right, with a frame after each so the drag
    // arrives as a series of small steps and not as one jump.
    for (int i = 0; i < 10; ++i) {
      finger.x += 30;
      feed.touchMove(0, finger);
      engine.runFrame();
    }
    feed.touchUp(0, finger);
    engine.runFrame();
  }
};

TEST_F(Scene01Tutorials, AFirstTimePlayerIsTaughtThePedalsOnLevelOneAndCanCloseTheLesson) {
  play(0);
  platform::SceneObject& panel = control("FirstTutorialPanel");
  EXPECT_EQ(level->tutorialPanel.get(), &panel);
  // Together with the 0.3 s below this brackets the panel's arrival between 3.9 and 4.2 s without
  // fixing the exact frame.
  engine.runFor(3.9);
  EXPECT_FALSE(panel.activeSelf());
  engine.runFor(0.3);
  ASSERT_TRUE(panel.activeInHierarchy()) << "shown as the controls come up";
  // The lesson counts as seen as soon as it is shown, while its panel is still open. The reload at
  // the end of this test relies on that stored value.
  EXPECT_EQ(platform::Progress::getInt(keys::kTutorial), 1);
  EXPECT_FALSE(platform::Progress::hasKey(keys::kTutorial1));

  EXPECT_FALSE(control("Touchpad0").activeSelf());
  EXPECT_FALSE(touchable("SteeringWheelParent/SteeringWheel"));
  for (const char* locked :
       {"CameraButton", "ReverseButton", "SteeringControlsButton", "RecoverButton"}) {
    EXPECT_FALSE(buttonEnabled(locked)) << locked;
  }
  EXPECT_TRUE(buttonEnabled("PauseButton"));
  EXPECT_TRUE(buttonEnabled("StartEngine")) << "the engine must start to drive";
  EXPECT_TRUE(touchable("Accelerator") && touchable("Brake1")) << "the lesson";
  EXPECT_FLOAT_EQ(control("Accelerator").getComponent<platform::Image>()->color().a,
                  General::kLowControlAlpha);

  // The same tap is repeated after the lesson is closed and then switches TDC on, which shows that
  // this one failed because of the lock and not because it missed the button.
  tap("CameraButton");
  EXPECT_FALSE(level->TDC->enabled()) << "a locked button ignores the press";

  tap("FirstTutorialPanel/CloseButton");
  EXPECT_FALSE(panel.activeSelf());
  EXPECT_TRUE(buttonEnabled("CameraButton"));
  tap("CameraButton");
  EXPECT_TRUE(level->TDC->enabled()) << "and takes it once the lesson is closed";
  EXPECT_TRUE(buttonEnabled("ReverseButton"));
  EXPECT_FALSE(control("Touchpad0").activeSelf()) << "for the rest of the level";

  // The next time level 1 starts there is no lesson.
  ASSERT_TRUE(load("Scene01"));
  // The reload bypasses play(), so the stored level number is still 0 and only the lesson's stored
  // key differs from the first run.
  level = General::Instance.get().get();
  engine.runFor(5);
  EXPECT_FALSE(control("FirstTutorialPanel").activeSelf());
  EXPECT_TRUE(control("Touchpad0").activeSelf());
  EXPECT_TRUE(buttonEnabled("CameraButton"));
}

TEST_F(Scene01Tutorials, LevelTwoTeachesTheCameraDragAndTheLookAroundClosesIt) {
  // Marks the pedal lesson as seen before the level starts, leaving the camera drag as the lesson
  // under test.
  platform::Progress::setInt(keys::kTutorial, 1);
  play(1);
  platform::SceneObject& panel = control("SecondTutorialPanel");
  EXPECT_EQ(level->SecondTutorialPane.get(), &panel);
  engine.runFor(4.2);
  ASSERT_TRUE(panel.activeInHierarchy());
  EXPECT_EQ(platform::Progress::getInt(keys::kTutorial1), 1);
  EXPECT_FALSE(touchable("Accelerator"));
  EXPECT_FALSE(touchable("Brake1"));
  EXPECT_FALSE(buttonEnabled("CameraButton"));
  EXPECT_TRUE(control("Touchpad0").activeSelf());

  dragAcrossTheTouchpad();
  EXPECT_TRUE(panel.activeSelf()) << "left up a moment so the player sees the turn";
  engine.runFor(2.1);
  EXPECT_FALSE(panel.activeSelf());
  EXPECT_TRUE(touchable("Accelerator"));
  EXPECT_TRUE(touchable("Brake1"));
  EXPECT_TRUE(buttonEnabled("CameraButton"));
}

TEST_F(Scene01Tutorials, LevelThreeTeachesReverseAndTheReverseButtonClosesIt) {
  play(2);
  platform::SceneObject& panel = control("ThirdTutorialPanel");
  EXPECT_EQ(level->ThirdTutorialPanel.get(), &panel);
  // This lesson comes later than the first two: 5.9 s is still too early and 6.2 s is late enough.
  engine.runFor(5.9);
  EXPECT_FALSE(panel.activeSelf());
  engine.runFor(0.3);
  ASSERT_TRUE(panel.activeInHierarchy());
  EXPECT_EQ(platform::Progress::getInt(keys::kTutorial2), 1);
  EXPECT_FALSE(platform::Progress::hasKey(keys::kTutorial1)) << "the stages stand alone";
  EXPECT_FALSE(control("Touchpad0").activeSelf());
  EXPECT_FALSE(touchable("Accelerator"));
  EXPECT_TRUE(buttonEnabled("ReverseButton"));

  // One tap has to do both jobs: put the car into reverse and close the lesson, which gives the
  // other controls back.
  tap("ReverseButton");
  EXPECT_TRUE(CarController::reverse);
  EXPECT_FALSE(panel.activeSelf());
  EXPECT_TRUE(control("Touchpad0").activeSelf());
  EXPECT_TRUE(touchable("Accelerator"));
  EXPECT_TRUE(touchable("Brake1"));
  EXPECT_TRUE(buttonEnabled("CameraButton"));
}

// A reload while a lock holds the controls: the new scene's controls start free.
TEST_F(Scene01Tutorials, ReloadingTheSceneWithALessonUpStartsCleanly) {
  play(2);
  engine.runFor(6.2);
  ASSERT_TRUE(control("ThirdTutorialPanel").activeInHierarchy());
  ASSERT_TRUE(load("Scene01"));
  level = General::Instance.get().get();
  // The same 6.2 s that brought the panel up in the first run, so its absence now cannot be a
  // matter of looking too early.
  engine.runFor(6.2);
  EXPECT_FALSE(control("ThirdTutorialPanel").activeSelf()) << "seen already";
  EXPECT_TRUE(control("Touchpad0").activeSelf());
  EXPECT_TRUE(touchable("Accelerator"));
  EXPECT_TRUE(buttonEnabled("CameraButton"));
}

TEST_F(Scene01Tutorials, TheEndOfTheLevelPutsTheLessonAway) {
  play(0);
  engine.runFor(4.2);
  ASSERT_TRUE(control("FirstTutorialPanel").activeSelf());
  // Sets the flag directly instead of parking the car; a single frame must be enough to hide the
  // panel and release its locks.
  General::levelComplete = true;
  engine.runFrame();
  EXPECT_FALSE(control("FirstTutorialPanel").activeSelf());
  EXPECT_TRUE(buttonEnabled("CameraButton"));
}

TEST_F(Scene01Tutorials, TheFallHintShowsOnceFromEveryWheelAndCanBeClosed) {
  // Without this the pedal lesson would come up on level 1 as well, and it locks RecoverButton,
  // which the fall hint must leave usable.
  platform::Progress::setInt(keys::kTutorial, 1);
  play(0);
  engine.runFor(4.5);
  platform::SceneObject& hint = control("FallTutorialPanel");
  for (const char* car : {"CarManager/Vantor", "CarManager/Jeep", "CarManager/Mustang"}) {
    // Strips the 11 characters of "CarManager/", so "CarManager/Jeep" becomes "Jeep/Wheels" and is
    // looked up from CarManager's own transform. The full path is kept for the failure messages.
    platform::Transform* wheels =
        engine.find("CarManager")
            ->transform()
            .find(std::string(car).substr(std::string("CarManager/").size()) + "/Wheels");
    ASSERT_TRUE(wheels) << car;
    // Each wheel holds its own reference to the hint. The fall played out below uses only the
    // current car, so a missing reference on another car would show up only here.
    for (platform::Transform* wheel : wheels->children()) {
      EXPECT_EQ(wheel->sceneObject().getComponent<GetGroundHitScript>()->FellTutorial.get(), &hint)
          << car << " " << wheel->sceneObject().name();
    }
  }

  // Level 1's lot is floor: a car that should be on a plank has fallen.
  ASSERT_TRUE(level->thisCarController);
  level->thisCarController->AllowedToTouchGround = false;
  engine.runFrames(2);
  ASSERT_TRUE(hint.activeInHierarchy());
  EXPECT_EQ(platform::Progress::getInt(keys::kFallTutorial), 1);
  EXPECT_FALSE(buttonEnabled("CameraButton"));
  EXPECT_FALSE(buttonEnabled("ReverseButton"));
  EXPECT_TRUE(buttonEnabled("RecoverButton")) << "the way back is the lesson";

  tap("FallTutorialPanel/CloseButton");
  EXPECT_FALSE(hint.activeSelf());
  EXPECT_TRUE(buttonEnabled("CameraButton"));
  // The test has not set AllowedToTouchGround back, so this second gives the hint time to return
  // if being shown once did not hold it off.
  engine.runFor(1);
  EXPECT_FALSE(hint.activeSelf()) << "once";
}

}  // namespace
}  // namespace game
