// Fall recovery: which point a fallen car goes back to, the fade and the suspended ground
// checks, overlapping resets and the fall notice key. The car is a dynamic box on the car's
// layer; the car's own controller is wired but never run.

#include "game/mechanics/respawn_allowed.h"
#include "game/state/custom_player_prefs.h"
#include "game/vehicle/car_controller.h"
#include "game/vehicle/get_ground_hit_script.h"
#include "game/vehicle/reset_car_position.h"
#include "mechanics_fixture.h"

namespace game::testing {
namespace {

class FallRecoveryTest : public MechanicsFixture {
 protected:
  platform::RigidBody* car = nullptr;
  CarController* controller = nullptr;
  platform::SceneObject* fade = nullptr;
  platform::SceneObject* recoverButton = nullptr;
  const platform::Vec3 start{0, 0.5f, -2};

  FallRecoveryTest() {
    floor();
    car = &standInCar(start);
    // Made inactive before the controller is added, so there is no moment in which the controller
    // could run.
    platform::SceneObject& idle = object("Controller");
    idle.setActive(false);
    controller = &idle.addComponent<CarController>();
    fade = &object("FadePanel");
    fade->setActive(false);
    recoverButton = &object("RecoverButton");
  }

  // The tag marks the object as a reset point, and passed stands for the car having driven through
  // it. Points are made before recovery() is called.
  platform::SceneObject& point(const std::string& name, platform::Vec3 at, bool passed,
                               float yaw = 0) {
    platform::SceneObject& made = object(name, at);
    made.setTag("ResetPoint");
    made.transform().setEulerAngles({0, yaw, 0});
    made.addComponent<RespawnAllowed>().AllowRespawn = passed;
    return made;
  }
  // Wired as the car wires it when it first runs.
  ResetCarPosition& recovery() {
    auto& made = object("FallRecovery").addComponent<ResetCarPosition>();
    made.ScrenFadePanel = fade;
    made.RecoverButton = recoverButton;
    made.CurrentCar = &car->transform();
    made.RB = car;
    made.CC = controller;
    made.InitialPos = start;
    made.InitialRotation = platform::Quat::identity();
    // This runs the component's first frame. If there are no reset points by then, it switches
    // itself and the recovery button off, so points made later would be no use.
    step();
    return made;
  }
  // Nothing really falls: the car is placed and one frame runs. A y of 0.5 is the resting height
  // of the 1-high box on a floor whose top is at 0.
  void fallTo(platform::Vec3 at) {
    car->transform().setPosition(at);
    step();
  }
  platform::Vec3 carAt() const { return car->transform().position(); }
};

TEST_F(FallRecoveryTest, GoesBackToTheNearestPointPassedBehindAFade) {
  point("First", {0, 2, 10}, true);
  platform::SceneObject& second = point("Second", {0, 2, 20}, true, 90);
  ResetCarPosition& reset = recovery();
  EXPECT_TRUE(recoverButton->activeSelf());
  // From here Second is about 3.9 away and First about 8.7, so Second is the nearest.
  fallTo({3, 0.5f, 18});
  controller->AllowedToTouchGround = false;

  reset.ResetToPredefined();
  // No frame has run since the call, so the pause, fade, freeze and move must happen within it.
  EXPECT_TRUE(GetGroundHitScript::Pause);
  EXPECT_TRUE(fade->activeSelf());
  EXPECT_EQ(car->constraints(), platform::RigidbodyConstraints::freezeAll);
  EXPECT_EQ(carAt(), second.transform().position());
  EXPECT_NEAR(car->transform().eulerAngles().y, 90, 1e-3);
  EXPECT_FALSE(controller->AllowedToTouchGround) << "still on the plank";
  seconds(0.3);
  EXPECT_NEAR(carAt().z, 20, 1e-4) << "held while the screen is dark";

  // 0.3 + 0.22 = 0.52 s, just past the half second of darkness. The car is released then, but the
  // ground checks stay suspended until about 3 s, and the point is recorded only at that end.
  seconds(0.22);
  EXPECT_FALSE(fade->activeSelf());
  EXPECT_EQ(car->constraints(), platform::RigidbodyConstraints::none);
  EXPECT_TRUE(GetGroundHitScript::Pause);
  EXPECT_EQ(reset.previousPoint(), nullptr);
  seconds(2.5);
  EXPECT_FALSE(GetGroundHitScript::Pause);
  EXPECT_EQ(reset.previousPoint(), &second);
}

TEST_F(FallRecoveryTest, ANearestPointNotYetPassedSendsTheCarToItsStartThenToTheLastReset) {
  platform::SceneObject& passed = point("Passed", {0, 2, 10}, true);
  point("Ahead", {0, 2, 30}, false);
  ResetCarPosition& reset = recovery();

  fallTo({0, 0.5f, 28});
  reset.ResetToPredefined();
  EXPECT_EQ(carAt(), start) << "no earlier reset: the start pose";
  // Lets the reset finish; only a finished reset records its point, and this one went to the start
  // pose and has none to give.
  seconds(3.1);

  fallTo({0, 0.5f, 12});
  reset.ResetToPredefined();
  seconds(3.1);
  ASSERT_EQ(reset.previousPoint(), &passed);

  // The nearest point is again the one ahead, 1 unit off along z and not passed, but now there is
  // an earlier reset to fall back on.
  fallTo({0, 0.5f, 29});
  reset.ResetToPredefined();
  EXPECT_EQ(carAt(), passed.transform().position()) << "the point of the last reset";
}

TEST_F(FallRecoveryTest, OnEqualDistancesTheEarlierPointWins) {
  platform::SceneObject& left = point("Left", {-5, 2, 10}, true);
  point("Right", {5, 2, 10}, true);
  ResetCarPosition& reset = recovery();
  // Both points are exactly 5 to the side, and any drop in the frame that follows changes both
  // distances alike.
  fallTo({0, 2, 10});
  reset.ResetToPredefined();
  EXPECT_EQ(carAt(), left.transform().position());
}

TEST_F(FallRecoveryTest, AnInitialPointLetsTheCarTouchTheFloorAgain) {
  platform::SceneObject& initial = point("InitialPoint", {0, 0.5f, 0}, true);
  ResetCarPosition& reset = recovery();
  // Cleared first so that the reset has something to turn back on; the reset to Second above left
  // the same flag false.
  controller->AllowedToTouchGround = false;
  fallTo({1, 0.5f, 1});
  reset.ResetToPredefined();
  EXPECT_EQ(carAt(), initial.transform().position());
  EXPECT_TRUE(controller->AllowedToTouchGround);
}

TEST_F(FallRecoveryTest, AResetDuringAResetOverlapsAndTheFirstEndClearsThePause) {
  platform::SceneObject& first = point("First", {0, 2, 10}, true);
  platform::SceneObject& second = point("Second", {0, 2, 40}, true);
  ResetCarPosition& reset = recovery();
  fallTo({0, 0.5f, 11});
  reset.ResetToPredefined();
  seconds(1);
  fallTo({0, 0.5f, 39});
  reset.ResetToPredefined();
  EXPECT_EQ(carAt(), second.transform().position());
  // The first reset began 1 s before the second, so at about 3.05 s it ends and clears the pause,
  // although the second runs until about 4 s. The end of each records its own point, so the
  // previous point changes twice.
  seconds(2.05);
  EXPECT_FALSE(GetGroundHitScript::Pause) << "the first one's end";
  EXPECT_EQ(reset.previousPoint(), &first);
  seconds(1);
  EXPECT_EQ(reset.previousPoint(), &second);
}

TEST_F(FallRecoveryTest, TheFadeWaitsStopWhilePaused) {
  point("Point", {0, 2, 10}, true);
  ResetCarPosition& reset = recovery();
  fallTo({0, 0.5f, 9});
  reset.ResetToPredefined();
  platform::Time::setTimeScale(0);
  engine.runFrames(300);
  EXPECT_TRUE(fade->activeSelf());
  platform::Time::setTimeScale(1);
  // The paused frames count for nothing, so the full half second still has to pass after time
  // resumes.
  seconds(0.52);
  EXPECT_FALSE(fade->activeSelf());
}

TEST_F(FallRecoveryTest, RecordsTheFallNoticeOnlyWhenAbsent) {
  point("Point", {0, 2, 10}, true);
  ResetCarPosition& reset = recovery();
  ASSERT_FALSE(platform::Progress::hasKey(keys::kFallTutorial));
  reset.ResetToPredefined();
  EXPECT_EQ(platform::Progress::getInt(keys::kFallTutorial), 1);
  // 7 differs from the 1 that recovery writes, so overwriting an existing value would show.
  platform::Progress::setInt(keys::kFallTutorial, 7);
  reset.MakeFellTutorialTrue();
  EXPECT_EQ(platform::Progress::getInt(keys::kFallTutorial), 7);
}

TEST_F(FallRecoveryTest, WithoutResetPointsItSwitchesItselfOffAndOnlyRecordsTheNotice) {
  ResetCarPosition& reset = recovery();
  EXPECT_FALSE(reset.sceneObject().activeSelf());
  EXPECT_FALSE(recoverButton->activeSelf()) << "no control that could only spend the fall hint";
  fallTo({0, 0.5f, 10});
  // The call still works on the switched-off object, but it neither pauses, freezes nor moves the
  // car.
  reset.ResetToPredefined();
  EXPECT_EQ(platform::Progress::getInt(keys::kFallTutorial), 1);
  EXPECT_FALSE(GetGroundHitScript::Pause);
  EXPECT_EQ(car->constraints(), platform::RigidbodyConstraints::none);
  EXPECT_NEAR(carAt().z, 10, 1e-4);
}

}  // namespace
}  // namespace game::testing
