// The wheels: the stuck rule after ten seconds without ground, the one-time fall hint, the
// pause of the watch, the wheel meshes' camber and their freeze when the level is complete.

#include "car_fixture.h"
#include "game/state/custom_player_prefs.h"
#include "game/vehicle/child_wheels.h"
#include "game/vehicle/get_ground_hit_script.h"
#include "game/vehicle/hold_position.h"

namespace game::testing {
namespace {

class Wheels : public CarFixture {
 protected:
  void SetUp() override { spawn("Vantor"); }

  // The car held still just above its wheels' reach, so they find no ground.
  void liftOffTheGround() {
    // Without gravity and with its velocity cleared the car neither falls nor drifts, so the
    // wheels stay off the ground for as long as a test needs.
    car->thisrb->setUseGravity(false);
    car->transform().setPosition({0, 2, 0});
    car->thisrb->setVelocity({});
  }
  void putBackDown() {
    car->transform().setPosition({0, 0, 0});
    car->thisrb->setUseGravity(true);
  }
  // The wheel at this index, 0 to 3, must carry a HoldPosition, since the lookup's result is
  // dereferenced directly.
  HoldPosition& hold(int index) { return *wheel(index).getComponent<HoldPosition>(); }
};

TEST_F(Wheels, StuckAfterTenSecondsWithoutGroundAndGameOverAtTheLatestNextFrame) {
  liftOffTheGround();
  // Just short of the ten seconds; the 0.2 s that follow take the total to 10.1 s and past the
  // limit.
  seconds(9.9f);
  EXPECT_FALSE(GetGroundHitScript::Stuck);
  // The lift shows in the wheels' ground check a few steps after it is made.
  seconds(0.2f);
  EXPECT_TRUE(GetGroundHitScript::Stuck);
  EXPECT_TRUE(platform::Log::contains("Detected Off Wheel"));
  step();
  EXPECT_TRUE(General::gameOver);
  EXPECT_TRUE(platform::Log::contains("Wheels Stuck"));
  EXPECT_EQ(manager->deathCount, 1);
  seconds(1);
  EXPECT_EQ(manager->deathCount, 1) << "fires once";
}

TEST_F(Wheels, LandingAfterNinePointNineSecondsIsNothing) {
  liftOffTheGround();
  seconds(9.9f);
  putBackDown();
  // Runs on to 11.9 s after the lift, so a watch that the landing had not ended would have fired
  // by now.
  seconds(2);
  EXPECT_FALSE(GetGroundHitScript::Stuck);
  EXPECT_FALSE(General::gameOver);
}

TEST_F(Wheels, AlreadyLostLeavesGameOverAndDeathCountAlone) {
  // Set before the lift, so that the watches begin with the game already lost.
  General::gameOver = true;
  liftOffTheGround();
  seconds(11);
  EXPECT_FALSE(GetGroundHitScript::Stuck) << "watches started after game over end at once";
  EXPECT_EQ(manager->deathCount, 0);
}

TEST_F(Wheels, PauseStopsTheWatchButAWheelAlreadyInTheAirStillCounts) {
  GetGroundHitScript::Pause = true;
  liftOffTheGround();
  seconds(11);
  EXPECT_FALSE(GetGroundHitScript::Stuck) << "not watched while paused";
  // One unpaused step is enough for the check to see the wheels in the air and start the ten
  // seconds. Pausing again before the car is put down keeps a later check from noticing the
  // landing, so the count runs out.
  GetGroundHitScript::Pause = false;
  step();
  GetGroundHitScript::Pause = true;
  putBackDown();
  seconds(10.1f);
  EXPECT_TRUE(GetGroundHitScript::Stuck) << "the last check saw it in the air";
}

TEST_F(Wheels, FallHintShowsOnceWhenTheFloorIsTouchedFromAPlank) {
  platform::SceneObject& hint = engine.createObject("FellTutorial");
  hint.setActive(false);
  // All four wheels share the one hint, so whichever touches the floor first can show it.
  for (int i = 0; i < 4; ++i) {
    wheel(i).getComponent<GetGroundHitScript>()->FellTutorial = &hint;
  }
  step();
  EXPECT_FALSE(hint.activeSelf()) << "allowed to touch the ground";
  car->AllowedToTouchGround = false;
  step();
  EXPECT_TRUE(hint.activeSelf());
  EXPECT_EQ(platform::Progress::getInt(keys::kFallTutorial), 1);
  // Hidden by hand while the wheels still touch the forbidden floor: only the stored value keeps
  // the next step from showing it again.
  hint.setActive(false);
  step();
  EXPECT_FALSE(hint.activeSelf()) << "the hint is stored as seen";
}

TEST_F(Wheels, RightWheelsTiltOneWayLeftWheelsTheOther) {
  step();
  for (int i = 0; i < 4; ++i) {
    platform::Transform& own = wheel(i).transform();
    float roll = own.localEulerAngles().z;
    // Euler angles come back as 0 to 360, so a tilt of -2 reads as 358 and is brought back to -2
    // before it is compared with the camber.
    float signedRoll = roll > 180 ? roll - 360 : roll;
    float camber = hold(i).camber;
    EXPECT_NEAR(signedRoll, own.localPosition().x > 0 ? camber : -camber, 1e-3f) << i;
  }
}

TEST_F(Wheels, MeshesSitOnTheGroundSpinWhenRollingAndFreezeWhenTheLevelIsComplete) {
  platform::Transform& mesh = *hold(0).wheelModel;
  EXPECT_NEAR(mesh.position().y, wheel(0).radius, 0.03f) << "the tyre touches the floor";
  level->Accelerate = true;
  seconds(1);
  EXPECT_NE(hold(0).rollingAngle(), 0);
  General::levelComplete = true;
  // The wheels notice the completed level during this step and switch themselves off.
  step();
  for (int i = 0; i < 4; ++i) {
    EXPECT_FALSE(hold(i).enabled());
  }
  // Taken relative to the parent, so the comparison can be exact even if the car itself rolls on.
  platform::Vec3 frozen = mesh.localPosition();
  seconds(0.5f);
  EXPECT_EQ(mesh.localPosition(), frozen) << "keeps its last pose on the car";
}

TEST_F(Wheels, WheelWithoutAMeshSwitchesItselfOff) {
  // Without a model there is nothing to place, so the component disables itself in the next step
  // instead of using the null pointer.
  hold(1).wheelModel = nullptr;
  step();
  EXPECT_FALSE(hold(1).enabled());
}

}  // namespace
}  // namespace game::testing
