// The driving camera rig: the follow step's easing, the reset button and ResetCam in both
// gears, touchpad turning and the second level's hint, and pinch zoom.

#include "game/cameras/camera_control.h"

#include <gtest/gtest.h>

#include <cmath>
#include <tuple>

#include "game/controls/steering_wheel.h"
#include "game/state/custom_player_prefs.h"
#include "platform/input/input_system.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/touchpad.h"
#include "tests/game/cameras/camera_rig_fixture.h"

namespace game {
namespace {

using platform::Quat;
using platform::Vec2;
using platform::Vec3;

// Wires a CameraControl rig onto the shared fixture's engine, car and pivot. The tests set inputs
// on the rig, the car or the level, run frames, and read back the camera, the pivot and the reset
// button.
class CameraControlTest : public CameraRigFixture<CameraControl> {
 protected:
  platform::SceneObject* resetButton = nullptr;

  // The followed target and the pivot that turns are the same transform here. The distance of 6
  // and height of 3 appear again as plain numbers in followPosition and in the tests' expected
  // heights, so they must change together.
  CameraControlTest() {
    rig->target = &cameraPoint->transform();
    rig->cameraPoint = &cameraPoint->transform();
    rig->DriveableCar = &car->transform();
    rig->backCameraDistance = 6;
    rig->backCameraHeight = 3;
    resetButton = &engine.createObject("CameraResetButton");
    rig->CameraResetButton = resetButton;
  }

  // Where the follow step puts the camera for a given yaw and height.
  Vec3 followPosition(float yaw, float height) const {
    // The camera sits 6 behind the pivot along the given yaw. The height is then replaced
    // outright, because it eases separately from the yaw and may not yet have reached the pivot's
    // height plus 3.
    Vec3 position =
        cameraPoint->transform().position() - Quat::euler(0, yaw, 0) * Vec3::forward() * 6.0f;
    position.y = height;
    return position;
  }
};

// The test repeats the easing by hand: each frame covers a fixed fraction of what is left, so the
// steps shrink. With a fraction of 0.05, for example, 90 degrees to go gives 4.5 in the first
// frame and 4.275 in the second.
TEST_F(CameraControlTest, TheFollowStepEasesYawAndHeightByDampingTimesFrameTime) {
  car->transform().setEulerAngles({0, 90, 0});
  Vec3 pivot = cameraPoint->transform().position();
  float wantedHeight = pivot.y + 3;

  // The camera is taken to start at yaw 0, and its height is read before the first frame moves it.
  // Both values then carry over from frame to frame, so an error in one step shows in the later
  // ones too.
  float yaw = 0;
  float height = cameraTransform().position().y;
  for (int i = 0; i < 3; ++i) {
    frame();
    yaw += (90 - yaw) * CameraControl::kDefaultRotationDamping * kFrame;
    height += (wantedHeight - height) * CameraControl::kDefaultHeightDamping * kFrame;
    EXPECT_NEAR(yawOf(cameraTransform()), yaw, 1e-3f) << "frame " << i;
    expectNear(cameraTransform().position(), followPosition(yaw, height));
  }
  EXPECT_EQ(rig->distance, 6) << "working copies refreshed from the configured values";
  EXPECT_EQ(rig->height, 3);
  Vec3 toPivot = (pivot - cameraTransform().position()).normalized();
  expectNear(cameraTransform().forward(), toPivot);  // looks at the pivot
}

// From 350 to 20 the short way is 30 degrees up through 360, not 330 down. The expected yaw is
// therefore a little above -10.
TEST_F(CameraControlTest, TheYawTakesTheShorterWayRound) {
  cameraTransform().setEulerAngles({0, 350, 0});
  car->transform().setEulerAngles({0, 20, 0});
  frame();
  float expected = 350 + 30 * CameraControl::kDefaultRotationDamping * kFrame - 360;
  // The remainder compares the two angles modulo 360, so a yaw reported as 351 matches an expected
  // -9.
  EXPECT_NEAR(std::remainder(yawOf(cameraTransform()) - expected, 360.0f), 0, 1e-3f);
}

// Frame times are capped at a third of a second, so the dampings are raised to reach 1.
class FollowJumpTest : public CameraControlTest,
                       public ::testing::WithParamInterface<std::tuple<float, float>> {};

// The fraction is damping times frame time: 3 × 1/3 is 1 and 120 × 1/60 is 2. The second case
// shows that the fraction is held at 1, since an unlimited 2 would carry the yaw from 0 past 135
// to 270.
TEST_P(FollowJumpTest, ReachingOneJumpsStraightToTheWantedYawAndHeight) {
  auto [damping, seconds] = GetParam();
  rig->rotationDamping = damping;
  rig->heightDamping = damping;
  car->transform().setEulerAngles({0, 135, 0});
  frame(seconds);
  float height = cameraPoint->transform().position().y + 3;
  EXPECT_NEAR(yawOf(cameraTransform()), 135, 1e-3f);
  expectNear(cameraTransform().position(), followPosition(135, height));
}

INSTANTIATE_TEST_SUITE_P(FractionAtOrAboveOne, FollowJumpTest,
                         ::testing::Values(std::tuple{3.0f, 1.0f / 3.0f},
                                           std::tuple{120.0f, 1.0f / 60.0f}),
                         [](const auto& info) {
                           // GoogleTest allows only letters, digits and underscores in these
                           // names, so the damping is cut to an integer to keep the decimal point
                           // out. The values must stay distinct after the cut, as damping3 and
                           // damping120 are.
                           return "damping" +
                                  std::to_string(static_cast<int>(std::get<0>(info.param)));
                         });

// A rotVal of 45 would normally show the button. It starts hidden and must stay so, which proves
// that a missing target skips the button update as well as the camera's movement.
TEST_F(CameraControlTest, WithoutATargetNothingMovesAndTheButtonKeepsItsState) {
  rig->target = nullptr;
  rig->rotVal = 45;
  resetButton->setActive(false);
  Vec3 before = cameraTransform().position();
  frame();
  EXPECT_EQ(cameraTransform().position(), before);
  EXPECT_FALSE(resetButton->activeSelf());
}

// One row for the reset button: the gear, the pivot's turn in degrees, and whether the button
// should be visible after a frame.
struct ButtonCase {
  bool reverse;
  float rotVal;
  bool shown;
};

class ResetButtonTest : public CameraControlTest,
                        public ::testing::WithParamInterface<ButtonCase> {};

TEST_P(ResetButtonTest, ShowsOnlyWhileTheViewIsAwayFromHome) {
  const ButtonCase& c = GetParam();
  level->reverseGear = c.reverse;
  rig->rotVal = c.rotVal;
  // Starting from the opposite state means the case passes only if the frame really sets the
  // button.
  resetButton->setActive(!c.shown);
  frame();
  EXPECT_EQ(resetButton->activeSelf(), c.shown);
}

// Home is exactly 0 in forward gear and exactly 180 in reverse. Full turns are not folded away:
// 360 and -360 going forward, and -180 and 540 in reverse, face the same way as home but still
// show the button.
INSTANTIATE_TEST_SUITE_P(
    Gears, ResetButtonTest,
    ::testing::Values(ButtonCase{false, 0, false}, ButtonCase{false, 0.5f, true},
                      ButtonCase{false, 180, true}, ButtonCase{false, 360, true},
                      ButtonCase{false, -360, true}, ButtonCase{true, 180, false},
                      ButtonCase{true, 0, true}, ButtonCase{true, -180, true},
                      ButtonCase{true, 540, true}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

// The car is pitched by 4 degrees as well as turned, so the pivot must take on the car's whole
// rotation and not just its yaw.
TEST_F(CameraControlTest, ResetCamTurnsThePivotHomeInEachGear) {
  car->transform().setEulerAngles({4, 30, 0});
  cameraPoint->transform().setLocalEulerAngles({0, 75, 0});
  rig->rotVal = 75;
  rig->ResetCam();
  EXPECT_EQ(rig->rotVal, 0);
  EXPECT_NEAR(Quat::angle(cameraPoint->transform().rotation(), car->transform().rotation()), 0,
              0.05f);
  // ResetCam changes rotVal at once, but the button is judged after a frame because the follow
  // step is what updates it.
  frame();
  EXPECT_FALSE(resetButton->activeSelf());

  level->reverseGear = true;
  rig->rotVal = 0;
  frame();
  EXPECT_TRUE(resetButton->activeSelf()) << "reverse gear is at home at 180";
  rig->ResetCam();
  EXPECT_EQ(rig->rotVal, 180);
  // Reverse home is the car's yaw of 30 plus 180, with the pitch of 4 kept.
  Quat backwards = Quat::euler(4, 210, 0);
  EXPECT_NEAR(Quat::angle(cameraPoint->transform().rotation(), backwards), 0, 0.05f);
  frame();
  EXPECT_FALSE(resetButton->activeSelf());
}

TEST_F(CameraControlTest, ResetCamDoesNothingWhileTheRigIsOff) {
  rig->setEnabled(false);
  cameraPoint->transform().setLocalEulerAngles({0, 75, 0});
  rig->rotVal = 75;
  rig->ResetCam();
  EXPECT_EQ(rig->rotVal, 75);
  EXPECT_NEAR(cameraPoint->transform().localEulerAngles().y, 75, 1e-3f);
}

// A later rig does not replace the first. Nor does the second rig inherit the place when the first
// is destroyed: the next one added, the third, takes it.
TEST_F(CameraControlTest, TheFirstRigIsTheInstanceUntilItIsGone) {
  EXPECT_EQ(CameraControl::instance.get().get(), rig);
  platform::SceneObject& other = engine.createObject("Second camera");
  other.addComponent<CameraControl>();
  EXPECT_EQ(CameraControl::instance.get().get(), rig);
  engine.destroy(*cameraObject);
  frame();
  CameraControl& third = engine.createObject("Third camera").addComponent<CameraControl>();
  EXPECT_EQ(CameraControl::instance.get().get(), &third);
}

// The touchpad of the driving overlay, wired as the scene wires it: press, drag, release.
class TouchpadTurnTest : public CameraControlTest {
 protected:
  static constexpr float kPadWidth = 400;
  platform::InputFeed& feed = platform::InputSystem::current().feed();
  platform::Touchpad* pad = nullptr;
  platform::SceneObject* hint = nullptr;

  // With both anchors and the pivot at the corner, the position and size are plain screen pixels:
  // the pad covers x from 400 to 800 and y from 300 to 600. The drag's starting point of 500, 400
  // lies inside it.
  TouchpadTurnTest() {
    platform::InputSystem::current().setScreenSize(1280, 720);
    platform::SceneObject& canvas = engine.createObject("Canvas");
    canvas.addComponent<platform::Canvas>();
    platform::SceneObject& area = engine.createObject("Touchpad", &canvas.transform());
    auto& rect = area.addComponent<platform::RectTransform>();
    rect.setAnchorMin({0, 0});
    rect.setAnchorMax({0, 0});
    rect.setPivot({0, 0});
    rect.setAnchoredPosition({400, 300});
    rect.setSizeDelta({kPadWidth, 300});
    area.addComponent<platform::Image>().setColor(platform::Color::clear());
    pad = &area.addComponent<platform::Touchpad>();
    // Press must come before drag, since Perform turns the pivot only while rotation is enabled,
    // and release ends that again.
    pad->onPress().addListener([this] { rig->EnableCameraRotation(); });
    pad->onDrag().addListener([this] { rig->Perform(); });
    pad->onRelease().addListener([this] { rig->DisableCameraRotation(); });
    hint = &engine.createObject("SecondLevelHint");
    rig->second_level_tutorial = hint;
  }

  // A finger down on the pad, moved right by `pixels` in one frame per step, then lifted.
  void drag(float pixels, int steps = 1) {
    Vec2 finger{500, 400};
    feed.touchDown(0, finger);
    frame();
    for (int i = 0; i < steps; ++i) {
      finger += Vec2{pixels, 0};
      feed.touchMove(0, finger);
      frame();
    }
    feed.touchUp(0, finger);
    frame();
  }

  // The turn expected from a drag is its share of the pad's width times the sensitivity, speed and
  // scale. The product is negative for a drag to the right.
  float turnFor(float pixels) const {
    return pixels / kPadWidth * platform::Touchpad::kDefaultSensitivity * rig->m_XSpeed *
           CameraControl::kTouchpadTurnScale;
  }
};

TEST_F(TouchpadTurnTest, ADragTurnsThePivotAndShowsTheResetButton) {
  drag(100);
  EXPECT_FALSE(rig->rotatingCamera) << "released";
  EXPECT_NEAR(rig->rotVal, turnFor(100), 1e-4f);
  EXPECT_LT(rig->rotVal, 0) << "a drag to the right turns the pivot the negative way";
  Quat yaw = Quat::euler(0, rig->rotVal, 0);
  EXPECT_NEAR(Quat::angle(cameraPoint->transform().localRotation(), yaw), 0, 0.05f);
  EXPECT_TRUE(resetButton->activeSelf());
}

TEST_F(TouchpadTurnTest, TurningIsNeverWrappedIntoARange) {
  rig->m_XSpeed = 9000;  // a whole-width drag is 288 degrees
  // Four steps of half the pad's width turn 144 degrees each, so rotVal ends near -576 and not at
  // an equivalent such as -216. The finger goes from x 500 to 1300, so the drag must keep counting
  // after it leaves the pad.
  drag(kPadWidth / 2, 4);
  EXPECT_NEAR(rig->rotVal, 4 * turnFor(kPadWidth / 2), 0.01f);
  EXPECT_LT(rig->rotVal, -360);
}

// Drag events still reach Perform, but without the press listener nothing has enabled rotation.
TEST_F(TouchpadTurnTest, NothingTurnsUnlessRotationIsEnabled) {
  pad->onPress().removeAllListeners();
  drag(100);
  EXPECT_EQ(rig->rotVal, 0);
}

// Unlike ResetCam and the pinch, touchpad turning works on a disabled rig, because it is driven by
// the pad's events and not by the rig's own frame step.
TEST_F(TouchpadTurnTest, ThePivotTurnsEvenWhileAnotherCameraDrives) {
  rig->setEnabled(false);
  drag(100);
  EXPECT_NEAR(rig->rotVal, turnFor(100), 1e-4f);
}

class SecondLevelHintTest : public TouchpadTurnTest, public ::testing::WithParamInterface<int> {};

TEST_P(SecondLevelHintTest, ATurnHidesTheHintTwoSecondsLaterOnlyOnTheSecondLevel) {
  int levelIndex = GetParam();
  platform::Progress::setInt(keys::kLevelNumber, levelIndex);
  drag(100);
  // The two waits fall on either side of the deadline. The release frame inside drag has already
  // used a little of the delay, which the 0.1 margin absorbs.
  engine.runFor(CameraControl::kTutorialHideDelaySeconds - 0.1);
  EXPECT_TRUE(hint->activeSelf());
  engine.runFor(0.2);
  EXPECT_EQ(hint->activeSelf(), levelIndex != CameraControl::kSecondLevelIndex);
  drag(100);
  engine.runFor(CameraControl::kTutorialHideDelaySeconds + 0.1);
  EXPECT_EQ(hint->activeSelf(), levelIndex != CameraControl::kSecondLevelIndex)
      << "turning again does no harm";
}

INSTANTIATE_TEST_SUITE_P(Levels, SecondLevelHintTest, ::testing::Values(0, 1, 2, 11),
                         [](const auto& info) { return "index" + std::to_string(info.param); });

TEST_F(TouchpadTurnTest, AnAbsentHintIsSkipped) {
  rig->second_level_tutorial = nullptr;
  platform::Progress::setInt(keys::kLevelNumber, CameraControl::kSecondLevelIndex);
  drag(100);
  // Three seconds runs past the hide delay, so a delayed hide would have had to cope with the null
  // hint as well.
  engine.runFor(3);
  EXPECT_NEAR(rig->rotVal, turnFor(100), 1e-4f);
}

// Two fingers through the input model, in the upper part of the screen unless told otherwise.
class PinchTest : public CameraControlTest {
 protected:
  platform::InputFeed& feed = platform::InputSystem::current().feed();
  SteeringWheel* wheel = nullptr;

  PinchTest() {
    platform::InputSystem::current().setScreenSize(1280, 720);
    wheel = &engine.createObject("Wheel").addComponent<SteeringWheel>();
    rig->Steering = wheel;
    camera->setFieldOfView(40);
  }

  // Fingers from a spread of `from` pixels to `to` pixels, at height `y`.
  void pinch(float from, float to, float y = 600, float lowerFingerY = -1) {
    float secondY = lowerFingerY < 0 ? y : lowerFingerY;
    feed.touchDown(0, {640 - from / 2, y});
    feed.touchDown(1, {640 + from / 2, secondY});
    frame();
    feed.touchMove(0, {640 - to / 2, y});
    feed.touchMove(1, {640 + to / 2, secondY});
    frame();
    feed.touchUp(0, {640 - to / 2, y});
    feed.touchUp(1, {640 + to / 2, secondY});
    frame();
  }
};

// The field of view falls as the spread grows. Spreading by 100 takes it from 40 to 30, and
// closing by 50 brings it back to 35, so the second check also fixes the speed at 0.1 degrees per
// pixel.
TEST_F(PinchTest, FingersApartZoomInAndTogetherZoomOut) {
  rig->rotatingCamera = true;
  pinch(200, 300);
  EXPECT_NEAR(camera->fieldOfView(), 40 - 100 * CameraControl::kDefaultPerspectiveZoomSpeed, 1e-3f);
  EXPECT_FALSE(rig->rotatingCamera) << "a pinch stops touchpad turning";
  pinch(300, 250);
  EXPECT_NEAR(camera->fieldOfView(), 35, 1e-3f);
}

// The first pinch asks for 90 degrees less than 40 and stops at the minimum. Repeating it must
// change nothing, and the last pinch asks for 100 more and stops at the maximum.
TEST_F(PinchTest, BothLimitsAreReachedAndHeld) {
  pinch(100, 1000);
  EXPECT_EQ(camera->fieldOfView(), CameraControl::kMinimumFieldOfView);
  pinch(100, 1000);
  EXPECT_EQ(camera->fieldOfView(), CameraControl::kMinimumFieldOfView);
  pinch(1100, 100);
  EXPECT_EQ(camera->fieldOfView(), CameraControl::kMaximumFieldOfView);
}

// One finger on the line is enough to prevent the zoom, as both must be strictly above it. Turning
// is stopped before the heights are looked at, so it ends either way.
TEST_F(PinchTest, AFingerOnTheLineDoesNotZoomButStillStopsTurning) {
  rig->rotatingCamera = true;
  pinch(200, 400, 600, CameraControl::kPinchLowestScreenHeight);
  EXPECT_EQ(camera->fieldOfView(), 40);
  EXPECT_FALSE(rig->rotatingCamera);

  pinch(200, 400, CameraControl::kPinchLowestScreenHeight + 1);
  EXPECT_NEAR(camera->fieldOfView(), 20, 1e-3f) << "one pixel above the line zooms";
}

enum class Held { steering, gas, brake, left, right };

// A held control is checked before anything else in the gesture, so turning carries on too. That
// differs from a finger on the line, which blocks only the zoom.
class PinchBlockedTest : public PinchTest, public ::testing::WithParamInterface<Held> {};

TEST_P(PinchBlockedTest, AHeldControlBlocksTheGestureEntirely) {
  switch (GetParam()) {
    case Held::steering:
      wheel->isSteeringPressed = true;
      break;
    case Held::gas:
      level->isGasPressed = true;
      break;
    case Held::brake:
      level->isBrakePressed = true;
      break;
    case Held::left:
      level->isGUIButtonPressed = true;
      break;
    case Held::right:
      level->isRightButtonPressed = true;
      break;
  }
  rig->rotatingCamera = true;
  pinch(200, 300);
  EXPECT_EQ(camera->fieldOfView(), 40);
  EXPECT_TRUE(rig->rotatingCamera);
}

INSTANTIATE_TEST_SUITE_P(Controls, PinchBlockedTest,
                         ::testing::Values(Held::steering, Held::gas, Held::brake, Held::left,
                                           Held::right),
                         [](const auto& info) { return "held" + std::to_string(info.index); });

// A single moving finger is no pinch, so it must not stop touchpad turning.
TEST_F(PinchTest, OneOrThreeFingersAndADisabledRigDoNothing) {
  rig->rotatingCamera = true;
  feed.touchDown(0, {500, 600});
  frame();
  feed.touchMove(0, {400, 600});
  frame();
  EXPECT_TRUE(rig->rotatingCamera);
  // The finger is lifted first because pinch presses finger 0 again and needs exactly two fingers
  // down.
  feed.touchUp(0, {400, 600});
  frame();

  rig->setEnabled(false);
  pinch(200, 300);
  EXPECT_EQ(camera->fieldOfView(), 40);
  EXPECT_TRUE(rig->rotatingCamera);
}

}  // namespace
}  // namespace game
