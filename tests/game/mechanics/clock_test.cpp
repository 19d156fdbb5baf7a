// The barrier wait clock: hidden until the barrier point is passed, then shown turning for three
// seconds of game time, once.

#include "game/mechanics/clock_script.h"
#include "game/vehicle/car_controller.h"
#include "mechanics_fixture.h"

namespace game::testing {
namespace {

// The tests share one event, CarController::ClockStartNow: a clock registers a handler there, and
// raising the event plays the part of the car passing the barrier point.
class ClockTest : public MechanicsFixture {
 protected:
  ClockScript& clock(const std::string& name = "Clock") {
    return object(name).addComponent<ClockScript>();
  }
  // The angle is taken from the identity rotation, so it equals the turn only for a clock that
  // starts unrotated, as one made by clock() does.
  static float turned(const ClockScript& clock) {
    return platform::Quat::angle(clock.transform().rotation(), platform::Quat::identity());
  }
};

TEST_F(ClockTest, ShowsOnceForThreeSecondsOfGameTimeWhileTurning) {
  ClockScript& shown = clock();
  // A frame has to run before the raise; the last test finds the handler registered after such a
  // step.
  step();
  EXPECT_FALSE(shown.sceneObject().activeSelf()) << "hidden until the barrier point";
  CarController::ClockStartNow.raise();
  EXPECT_TRUE(shown.sceneObject().activeSelf());
  // The handler is gone after its first use, which is why the second raise below shows nothing.
  EXPECT_TRUE(CarController::ClockStartNow.empty());
  seconds(1);
  EXPECT_NEAR(turned(shown), ClockScript::kDefaultRotateSpeed * 1.0f, 0.2f);
  EXPECT_TRUE(platform::Log::contains("Start Rotating Now"));
  // 1 + 1.9 = 2.9 s is still inside the three seconds; the further 0.12 s makes 3.02 and ends
  // them.
  seconds(1.9);
  EXPECT_TRUE(shown.sceneObject().activeSelf());
  seconds(0.12);
  EXPECT_FALSE(shown.sceneObject().activeSelf());

  CarController::ClockStartNow.raise();  // another barrier point
  step();
  EXPECT_FALSE(shown.sceneObject().activeSelf());
}

TEST_F(ClockTest, WhilePausedItStaysShownAndStill) {
  ClockScript& shown = clock();
  step();
  CarController::ClockStartNow.raise();
  seconds(1);
  float angle = turned(shown);
  platform::Time::setTimeScale(0);
  engine.runFrames(600);
  EXPECT_TRUE(shown.sceneObject().activeSelf());
  EXPECT_EQ(turned(shown), angle);
  platform::Time::setTimeScale(1);
  // 1 s before the pause and 2.1 s after it make 3.1 s, so the wait goes on from where it stopped.
  seconds(2.1);
  EXPECT_FALSE(shown.sceneObject().activeSelf());
}

TEST_F(ClockTest, OneRaiseStartsEveryClock) {
  ClockScript& first = clock("First");
  ClockScript& second = clock("Second");
  step();
  CarController::ClockStartNow.raise();
  EXPECT_TRUE(first.sceneObject().activeSelf());
  EXPECT_TRUE(second.sceneObject().activeSelf());
}

TEST_F(ClockTest, ADestroyedClockLeavesNoHandler) {
  ClockScript& gone = clock();
  step();
  // Checked first, so that the empty event below proves a removal and not a clock that never
  // registered.
  ASSERT_EQ(CarController::ClockStartNow.size(), 1u);
  engine.destroy(gone.sceneObject());
  step();
  EXPECT_TRUE(CarController::ClockStartNow.empty());
  CarController::ClockStartNow.raise();
}

}  // namespace
}  // namespace game::testing
