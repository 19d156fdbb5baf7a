/*
 * Checks how an animator plays a controller's states on a camera and the arm below it. The tests
 * start a state by name, run the engine for a number of frames and compare the resulting pose with
 * the one read straight from the clip at the time that should have passed. That time depends on
 * game time, the animator's speed and the state's own speed, and stands still while the animator
 * is disabled. Each layer plays separately, so the arm can swing while the camera stays put.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/anim/animator.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace platform {
namespace {

constexpr float kFrame = kHeadlessFrameSeconds;

// A camera with an arm below it, animated by the sample controller: layer 0 holds "flyover"
// (the camera's own path, 6 s) and "hover" (a loop), layer 1 enters "swing" (the arm, looping,
// at twice the speed) as soon as the controller is taken.
class AnimatorTest : public ::testing::Test {
 protected:
  AnimatorTest()
      : camera(engine.createObject("Camera")),
        arm(engine.createObject("Arm", &camera.transform())),
        animator(camera.addComponent<Animator>()) {
    controller = AssetLibrary::load<AnimatorController>("sample_flyover");
    flyover = AssetLibrary::load<AnimationClip>("sample_flyover");
    swing = AssetLibrary::load<AnimationClip>("sample_arm_swing");
    animator.setController(controller);
    // A mark that tests look for when nothing should have moved the camera.
    camera.transform().setLocalPosition({100, 100, 100});
  }

  Vec3 cameraPosition() const { return camera.transform().localPosition(); }
  // Reads the expected pose from the clip itself, so the expectations follow the asset when its
  // keys change. The time is not wrapped: past the end it gives the last pose.
  Vec3 flyoverPosition(double seconds) const {
    return flyover->tracks()[0].positionAt(flyover->clipTime(seconds, false));
  }

  // Must stay the first member: the references below are bound to objects this engine creates, and
  // members are initialised in the order they are declared.
  Engine engine;
  SceneObject& camera;
  SceneObject& arm;
  Animator& animator;
  std::shared_ptr<AnimatorController> controller;
  std::shared_ptr<AnimationClip> flyover;
  std::shared_ptr<AnimationClip> swing;
};

void expectNear(Vec3 actual, Vec3 expected, const std::string& where) {
  EXPECT_NEAR(actual.x, expected.x, 1e-3f) << where;
  EXPECT_NEAR(actual.y, expected.y, 1e-3f) << where;
  EXPECT_NEAR(actual.z, expected.z, 1e-3f) << where;
}

TEST_F(AnimatorTest, PlaysTheNamedStateFromItsStartAtTheGivenSpeed) {
  for (float speed : {1.0f, 0.05f, 0.5f}) {
    engine.runFrames(17);  // somewhere into the run, not at time 0
    animator.setSpeed(speed);
    animator.play("flyover");
    EXPECT_EQ(animator.currentState(0), "flyover");
    // Frame 0 is checked before the engine runs, so play() itself must already put the camera on
    // the first pose. The 240 frames are 4 s, which at full speed is still inside the 6 s clip.
    for (int frame = 0; frame <= 240; ++frame) {
      if (frame % 40 == 0) {
        expectNear(cameraPosition(), flyoverPosition(frame * kFrame * speed),
                   "speed " + std::to_string(speed) + ", frame " + std::to_string(frame));
      }
      engine.runFrame();
    }
  }
}

TEST_F(AnimatorTest, PlayingAgainRestartsAndAStartFractionSkipsAhead) {
  animator.play("flyover");
  engine.runFrames(120);
  animator.play("flyover");
  engine.runFrame();
  expectNear(cameraPosition(), flyoverPosition(kFrame), "restarted");
  // The fraction is of the state's length: half of 6 s starts at 3 s, and the frame that follows
  // adds its own time.
  animator.play("flyover", 0, 0.5f);
  engine.runFrame();
  expectNear(cameraPosition(), flyoverPosition(3.0 + kFrame), "from halfway");
}

TEST_F(AnimatorTest, NonLoopingStateHoldsItsLastPoseLoopingStateWraps) {
  animator.play("flyover");
  engine.runFor(10.0);
  expectNear(cameraPosition(), {0, 5, -6}, "held at the end");
  animator.play("hover");
  // Five seconds are two full rounds of the 2 s loop and one second more.
  engine.runFor(5.0);
  EXPECT_NEAR(cameraPosition().y, 5.5f, 1e-3f) << "5 s into a 2 s loop is at its peak";
}

TEST_F(AnimatorTest, DisabledAnimatorStopsMovingAndResumesWhereItWas) {
  animator.play("flyover");
  engine.runFrames(60);
  animator.setEnabled(false);
  Vec3 stopped = cameraPosition();
  engine.runFrames(120);
  expectNear(cameraPosition(), stopped, "disabled");
  // Moved by hand to show that a disabled animator does not write its pose back; once enabled it
  // takes the camera over again.
  camera.transform().setLocalPosition({1, 2, 3});
  engine.runFrames(10);
  expectNear(cameraPosition(), {1, 2, 3}, "something else may move it while disabled");
  animator.setEnabled(true);
  engine.runFrames(30);
  // Only the 60 frames before and the 30 after count, not the 130 in between.
  expectNear(cameraPosition(), flyoverPosition(90 * kFrame), "the disabled time did not count");
}

TEST_F(AnimatorTest, GameTimeDrivesIt) {
  animator.play("flyover");
  engine.runFrames(30);
  engine.time().timeScale = 0;
  engine.runFrames(60);
  expectNear(cameraPosition(), flyoverPosition(30 * kFrame), "paused");
  engine.time().timeScale = 2;
  engine.runFrames(30);
  // 30 frames at normal speed, 60 that stand still and 30 that count double make 90.
  expectNear(cameraPosition(), flyoverPosition(90 * kFrame), "double speed game time");
}

TEST_F(AnimatorTest, UnknownStateLogsAndChangesNothing) {
  animator.play("flyover");
  engine.runFrames(30);
  Vec3 before = cameraPosition();
  animator.play("cam_nowhere");
  EXPECT_TRUE(Log::contains("Animator on 'Camera' has no state 'cam_nowhere'"));
  EXPECT_EQ(animator.currentState(0), "flyover");
  // The state exists, but on layer 1: naming a layer limits the search to it.
  animator.play("swing", 0);
  EXPECT_TRUE(Log::contains("Animator on 'Camera' has no state 'swing' on layer 0"));
  engine.runFrame();
  expectNear(cameraPosition(), flyoverPosition(31 * kFrame), "still flying");
  // Guards against a pass in which the camera merely stood still after the failed calls.
  EXPECT_NE(cameraPosition(), before);
}

TEST_F(AnimatorTest, DefaultStateOfEachLayerPlaysOnTheNamedChild) {
  EXPECT_EQ(animator.currentState(0), "");
  EXPECT_EQ(animator.currentState(1), "swing");
  engine.runFrames(30);  // 0.5 s at the state's double speed: a full second of the clip
  EXPECT_NEAR(arm.transform().localEulerAngles().y, 45.0f, 1e-2f);
  expectNear(cameraPosition(), {100, 100, 100}, "layer 0 has no default state");
}

TEST_F(AnimatorTest, PlayFindsTheFirstLayerWithTheState) {
  EXPECT_TRUE(animator.hasState("swing"));
  EXPECT_TRUE(animator.hasState("swing", 1));
  EXPECT_FALSE(animator.hasState("swing", 0));
  EXPECT_FALSE(animator.hasState("cam_nowhere"));
  engine.runFrames(15);
  animator.play("swing");
  // 15 frames are 0.25 s, or 0.5 s of the clip at double speed, which is 22.5 degrees. Had the
  // swing not restarted, all 30 frames would count and give 45.
  engine.runFrames(15);
  EXPECT_NEAR(arm.transform().localEulerAngles().y, 22.5f, 1e-2f) << "restarted on layer 1";
  EXPECT_EQ(animator.currentState(0), "");
}

TEST_F(AnimatorTest, WithoutAControllerNothingPlays) {
  // Taking the controller away also removes the default state that was playing, so neither layer
  // moves anything afterwards.
  animator.setController(nullptr);
  EXPECT_FALSE(animator.hasState("flyover"));
  animator.play("flyover");
  EXPECT_TRUE(Log::contains("Animator on 'Camera' has no state 'flyover' (no controller)"));
  engine.runFrames(10);
  expectNear(cameraPosition(), {100, 100, 100}, "no controller");
}

TEST_F(AnimatorTest, AControllerTakenLaterEntersItsDefaultStatesThen) {
  animator.setController(nullptr);
  engine.runFrames(20);
  animator.setController(controller);
  EXPECT_EQ(animator.currentState(1), "swing");
  // The 20 frames without a controller do not count: the swing begins when the controller is set,
  // and 30 frames later it is again at 45 degrees.
  engine.runFrames(30);
  EXPECT_NEAR(arm.transform().localEulerAngles().y, 45.0f, 1e-2f);
}

}  // namespace
}  // namespace platform
