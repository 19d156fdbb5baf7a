// Closing barriers and floor blocks: their start, their rhythm in game time, how they give way
// to the car (a dynamic box on the car's layer) and that nothing moves while paused.

#include <cmath>

#include "game/mechanics/closing_barrier.h"
#include "game/mechanics/floor_barrier.h"
#include "game/vehicle/car_controller.h"
#include "mechanics_fixture.h"
#include "platform/core/log.h"

namespace game::testing {
namespace {

// Steps two moving obstacles through game time and reads their state after chosen moments. Closing
// barriers begin only once CarController::CloseToBarrierNow is raised, so their tests run a frame,
// raise it, then wait out the start delay; floor blocks set off by themselves on the first frame.
// Both fixtures measure a phase by stepping until waiting() flips, so each measurement starts
// where the previous one ended and the order of calls matters. The contact tests put in the car
// only when the obstacle has reached the phase under test.
constexpr float kArmSpeed = 90;  // degrees per second: a quarter turn takes one second

// The component's speed is set from kArmSpeed, so a change there shifts every expected turning
// time in these tests.
class ClosingBarrierTest : public MechanicsFixture {
 protected:
  // An arm pivoting at `pivot`, reaching 4 units along -x, so turning to -90 about z raises it.
  ClosingBarrier& arm(const std::string& name, platform::Vec3 pivot = {0, 1, 0}) {
    platform::SceneObject& made = object(name, pivot);
    made.setTag("Obstacles");
    auto& shape = made.addComponent<platform::BoxCollider>();
    // Half the length is offset from the pivot: the box spans x from -4 to 0, and a turn of -90
    // about z carries its far end from (-4, 0) to (0, 4), straight up.
    shape.setSize({4, 0.2f, 0.2f});
    shape.setCenter({-2, 0, 0});
    auto& barrier = made.addComponent<ClosingBarrier>();
    barrier.Speed = kArmSpeed;
    return barrier;
  }
  // The angle has no sign: 0 is closed and about 90 is open, so it tells how far the arm is but
  // not which way it is moving.
  static float angleFromClosed(const ClosingBarrier& barrier) {
    return platform::Quat::angle(barrier.transform().rotation(), barrier.closedRotation());
  }
  // Game seconds until `done` holds, at most `limit`.
  template <class Done>
  double secondsUntil(Done done, double limit = 30) {
    // A timeout gives -1 and a condition that already holds gives 0. ASSERT_GT(..., 0) therefore
    // demands both that the change came in time and that at least one step was needed.
    double from = gameTime();
    while (!done()) {
      if (gameTime() - from > limit) {
        return -1;
      }
      step();
    }
    return gameTime() - from;
  }
};

TEST_F(ClosingBarrierTest, StaysClosedWhenTheCarNeverPassesItsPoint) {
  ClosingBarrier& barrier = arm("Arm");
  step();
  // Far longer than the three-second start delay, so a barrier that started without the raise
  // would show it.
  seconds(20);
  EXPECT_EQ(angleFromClosed(barrier), 0.0f);
  EXPECT_TRUE(barrier.waiting());
  EXPECT_FALSE(platform::Log::contains("GoingUP"));
}

TEST_F(ClosingBarrierTest, OpenRotationKeepsTheClosedXAndYWithTheArmRaised) {
  platform::SceneObject& turned = object("Turned", {0, 1, 0});
  turned.transform().setEulerAngles({0, 30, 0});
  auto& barrier = turned.addComponent<ClosingBarrier>();
  platform::Vec3 open = barrier.openRotation().eulerAngles();
  EXPECT_NEAR(open.y, 30, 1e-3);
  // The raised arm's -90 about z reads back as 270 in Euler angles.
  EXPECT_NEAR(open.z, 270, 1e-3);
}

TEST_F(ClosingBarrierTest, EveryBarrierStartsThreeSecondsAfterTheFirstRaiseOnly) {
  ClosingBarrier& first = arm("First", {0, 1, 0});
  ClosingBarrier& second = arm("Second", {0, 1, 10});
  step();
  ASSERT_EQ(CarController::CloseToBarrierNow.size(), 2u);
  CarController::CloseToBarrierNow.raise();
  EXPECT_TRUE(CarController::CloseToBarrierNow.empty()) << "each answers once";

  seconds(2);
  // The list is already empty, so no barrier hears this. Had the raise restarted the delay, the
  // arms would wait until second 5 instead of second 3.
  CarController::CloseToBarrierNow.raise();  // a second barrier point: starts nothing new
  // 2 + 0.98 = 2.98 seconds since the first raise, just short of three; the two steps below carry
  // the clock past it.
  seconds(0.98);
  EXPECT_EQ(angleFromClosed(first), 0.0f);
  EXPECT_TRUE(first.waiting());
  step(2);
  EXPECT_FALSE(first.waiting());
  EXPECT_FALSE(second.waiting());
  EXPECT_GT(angleFromClosed(first), 0.0f);
  EXPECT_FLOAT_EQ(angleFromClosed(first), angleFromClosed(second)) << "they move together";
}

TEST_F(ClosingBarrierTest, OpensHoldsClosesAndRestsOnItsRhythmInGameTime) {
  ClosingBarrier& barrier = arm("Arm");
  step();
  CarController::CloseToBarrierNow.raise();
  ASSERT_GT(secondsUntil([&] { return !barrier.waiting(); }), 0);

  // While the arm turns waiting() is false, so its return to true marks the end of the turn and
  // the start of the hold.
  double opening = secondsUntil([&] { return barrier.waiting(); });
  EXPECT_NEAR(opening, 1.0, 0.05) << "a quarter turn at 90 degrees per second";
  EXPECT_NEAR(platform::Quat::angle(barrier.transform().rotation(), barrier.openRotation()), 0,
              0.6);
  EXPECT_TRUE(platform::Log::contains("Changing Direction To DOwn"));

  double open = secondsUntil([&] { return !barrier.waiting(); });
  EXPECT_NEAR(open, ClosingBarrier::kOpenSeconds, 0.03);
  EXPECT_FALSE(barrier.opening());

  double closing = secondsUntil([&] { return barrier.waiting(); });
  EXPECT_NEAR(closing, 1.0, 0.05);
  EXPECT_NEAR(angleFromClosed(barrier), 0, 0.6);
  EXPECT_TRUE(platform::Log::contains("Changing Direction To Up"));

  double closed = secondsUntil([&] { return !barrier.waiting(); });
  EXPECT_NEAR(closed, ClosingBarrier::kClosedSeconds, 0.03);
  EXPECT_TRUE(barrier.opening()) << "and round again";
}

TEST_F(ClosingBarrierTest, NothingMovesAndNoWaitRunsWhilePaused) {
  ClosingBarrier& barrier = arm("Arm");
  step();
  CarController::CloseToBarrierNow.raise();
  // Three seconds of delay and about half a second of turning leave the arm near 45 degrees, clear
  // of both ends, so movement either way would show.
  seconds(3.5);
  float angle = angleFromClosed(barrier);
  ASSERT_GT(angle, 0.0f);
  platform::Time::setTimeScale(0);
  // Frames are counted here because game time stands still at scale 0, and a wait measured in it
  // would not end.
  engine.runFrames(600);
  EXPECT_EQ(angleFromClosed(barrier), angle);
  platform::Time::setTimeScale(1);
  step();
  EXPECT_GT(angleFromClosed(barrier), angle);
}

TEST_F(ClosingBarrierTest, ClosingOntoTheCarReopensFromWhereItIsWithItsColliderOffBriefly) {
  floor();
  ClosingBarrier& barrier = arm("Arm", {0, 1.2f, 0});
  step();
  CarController::CloseToBarrierNow.raise();
  ASSERT_GT(secondsUntil([&] { return !barrier.waiting(); }), 0);
  ASSERT_GT(secondsUntil([&] { return barrier.waiting(); }), 0) << "open";
  // The car drives in under the open arm, taller than the closed arm's height.
  platform::RigidBody& car = standInCar({-3, 1.0f, 0}, {1.5f, 2, 1.5f});
  // Both conditions are needed: waiting() alone would also be false while the arm is still
  // opening.
  ASSERT_GT(secondsUntil([&] { return !barrier.waiting() && !barrier.opening(); }), 0);
  auto* collider = barrier.getComponent<platform::BoxCollider>();

  // Two seconds is ample, as a full closing turn takes one.
  ASSERT_GT(secondsUntil([&] { return barrier.opening(); }, 2), 0) << "the arm met the car";
  float metAt = angleFromClosed(barrier);
  // An arm that closed fully would also turn to opening, but from about 0 degrees. The car's top
  // is 0.8 above the pivot and its near edge 2.25 out, which stops the arm at roughly 20.
  EXPECT_GT(metAt, 5.0f) << "it reopens from part-way down";
  EXPECT_FALSE(barrier.waiting());
  EXPECT_FALSE(collider->enabled());
  step();
  // Met at 20 degrees, the arm has 70 left to open; more than that after one step would mean it
  // had kept closing.
  EXPECT_LT(platform::Quat::angle(barrier.transform().rotation(), barrier.openRotation()),
            90 - metAt + 0.01f)
      << "on its way up again";

  double off = secondsUntil([&] { return collider->enabled(); });
  // The collider was already off during the step run above, before this count began, so that step
  // is added back.
  EXPECT_NEAR(off + kStep, ClosingBarrier::kColliderPauseSeconds, 0.03);
  EXPECT_LT(car.position().y, 1.5f) << "the car was not thrown";
}

TEST_F(ClosingBarrierTest, ContactsWhileOpeningOrWaitingChangeNothing) {
  floor();
  ClosingBarrier& barrier = arm("Arm", {0, 1.2f, 0});
  step();
  CarController::CloseToBarrierNow.raise();
  ASSERT_GT(secondsUntil([&] { return !barrier.waiting(); }), 0);
  // Dropped onto the rising arm, and left there.
  standInCar({-3, 3.5f, 0}, {1.5f, 0.5f, 1.5f});
  seconds(0.3);
  EXPECT_TRUE(barrier.opening());
  EXPECT_TRUE(barrier.getComponent<platform::BoxCollider>()->enabled());
}

class FloorBarrierTest : public MechanicsFixture {
 protected:
  // One unit high and centred at -0.5, the block has its top level with y = 0 when lowered.
  FloorBarrier& block(platform::Vec3 at = {0, -0.5f, 0}) {
    platform::SceneObject& made = object("Block", at);
    made.setTag("Obstacles");
    made.addComponent<platform::BoxCollider>().setSize({2, 1, 2});
    return made.addComponent<FloorBarrier>();
  }
  template <class Done>
  double secondsUntil(Done done, double limit = 30) {
    double from = gameTime();
    while (!done()) {
      if (gameTime() - from > limit) {
        return -1;
      }
      step();
    }
    return gameTime() - from;
  }
};

TEST_F(FloorBarrierTest, RisesHoldsSinksAndRestsWithItsLayerFollowing) {
  FloorBarrier& barrier = block();
  platform::SceneObject& object = barrier.sceneObject();
  EXPECT_EQ(barrier.raisedPosition().y, barrier.loweredPosition().y + FloorBarrier::kDefaultHeight);
  step();
  EXPECT_EQ(object.layer(), FloorBarrier::kRaisedLayer) << "rising from the first frame";

  double rising = secondsUntil([&] { return barrier.waiting(); });
  // The expected time is 3.75 seconds. The block was already rising in the step before the
  // measurement, hence the added kStep.
  EXPECT_NEAR(rising + kStep, 1.5 / 0.4, 0.03);
  EXPECT_EQ(object.transform().position(), barrier.raisedPosition());
  EXPECT_EQ(object.layer(), FloorBarrier::kRaisedLayer);
  EXPECT_TRUE(platform::Log::contains("Waiting at stage True"));

  double up = secondsUntil([&] { return !barrier.waiting(); });
  EXPECT_NEAR(up, FloorBarrier::kStageSeconds, 0.03);
  step();
  EXPECT_FALSE(barrier.rising());
  EXPECT_LT(object.transform().position().y, barrier.raisedPosition().y);

  double sinking = secondsUntil([&] { return barrier.waiting(); });
  // Two steps of sinking fall outside this measurement: the one that ended the hold, counted in
  // `up`, and the single step after it.
  EXPECT_NEAR(sinking + 2 * kStep, 1.5 / 0.4, 0.03);
  EXPECT_EQ(object.transform().position(), barrier.loweredPosition());
  EXPECT_EQ(object.layer(), FloorBarrier::kRestingLayer) << "resting down";
  EXPECT_TRUE(platform::Log::contains("Waiting at stage False"));

  double down = secondsUntil([&] { return !barrier.waiting(); });
  EXPECT_NEAR(down, FloorBarrier::kStageSeconds, 0.03);
  step();
  EXPECT_TRUE(barrier.rising());
  EXPECT_EQ(object.layer(), FloorBarrier::kRaisedLayer);
}

TEST_F(FloorBarrierTest, RisingIntoTheCarSinksFromItsHeightWithItsColliderOffBriefly) {
  floor();
  FloorBarrier& barrier = block({0, -0.6f, 0});
  standInCar({0, 0.5f, 0});
  auto* collider = barrier.getComponent<platform::BoxCollider>();
  // The limit of 3 seconds is shorter than the 3.75 of a full rise, so the block cannot have
  // turned round by finishing its stage; only the car can have stopped it.
  ASSERT_GT(secondsUntil([&] { return !barrier.rising(); }, 3), 0) << "the block met the car";
  float metAt = barrier.transform().position().y;
  EXPECT_GT(metAt, barrier.loweredPosition().y);
  EXPECT_LT(metAt, barrier.raisedPosition().y);
  EXPECT_FALSE(collider->enabled());
  step();
  EXPECT_LT(barrier.transform().position().y, metAt) << "sinking at once";
  double off = secondsUntil([&] { return collider->enabled(); });
  EXPECT_NEAR(off + kStep, FloorBarrier::kColliderPauseSeconds, 0.03);
}

TEST_F(FloorBarrierTest, NothingMovesWhilePaused) {
  FloorBarrier& barrier = block();
  seconds(1);
  platform::Vec3 at = barrier.transform().position();
  platform::Time::setTimeScale(0);
  engine.runFrames(300);
  EXPECT_EQ(barrier.transform().position(), at);
  // The time scale is set through a static call, not on this test's engine, so it is put back
  // before the test ends.
  platform::Time::setTimeScale(1);
}

TEST_F(FloorBarrierTest, ContactsWhileSinkingOrWaitingChangeNothing) {
  floor();
  FloorBarrier& barrier = block({0, -0.6f, 0});
  // The car comes in only after the top is reached; placed earlier, it would meet a rising block
  // and send it down.
  ASSERT_GT(secondsUntil([&] { return barrier.waiting(); }), 0) << "up, with nothing above";
  standInCar({0, 2.0f, 0});
  seconds(1);
  EXPECT_TRUE(barrier.waiting());
  // rising() stays true through the hold at the top, so false here would mean the contact had
  // reversed the block.
  EXPECT_TRUE(barrier.rising());
  EXPECT_TRUE(barrier.getComponent<platform::BoxCollider>()->enabled());
}

}  // namespace
}  // namespace game::testing
