// Each mechanic on a small course with the shipped Vantor, through the physics world.

#include "course_fixture.h"
#include "game/mechanics/clock_script.h"
#include "game/mechanics/closing_barrier.h"
#include "game/mechanics/floor_barrier.h"
#include "game/mechanics/respawn_allowed.h"
#include "game/mechanics/sphere_detection.h"
#include "game/state/custom_player_prefs.h"
#include "game/vehicle/get_ground_hit_script.h"
#include "game/vehicle/reset_car_position.h"
#include "platform/physics/box_collider.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"

namespace game::testing {
namespace {

class BarrierCourse : public CourseFixture {
 protected:
  ClosingBarrier* barrier = nullptr;
  void SetUp() override {
    load("barrier_course.json");
    barrier = &the<ClosingBarrier>("Barrier/Arm");
  }
  // Drives to the barrier point and stops short of the arm.
  void passThePointAndStop() {
    accelerate(true);
    // The log line is the sign that the point was passed. The fixture's constructor clears the
    // log, so a line from an earlier test cannot end this wait.
    ASSERT_GT(
        secondsUntil([&] { return platform::Log::contains("Calling Start Barrier Event"); }, 5), 0);
    accelerate(false);
    brake(true);
    ASSERT_GT(secondsUntil([&] { return carSpeed() < 0.05f; }, 5), 0);
    brake(false);
  }
};

TEST_F(BarrierCourse, PassThePointWaitDriveThroughTheOpeningAndPark) {
  passThePointAndStop();
  EXPECT_TRUE(the<ClockScript>("BarrierClock").sceneObject().activeSelf()) << "the wait clock";
  EXPECT_LT(carAt().z, -5.0f);
  // The three conditions must hold in the same frame. The log line stays once written, so by
  // itself it would not show that the arm is open and waiting now.
  ASSERT_GT(secondsUntil(
                [&] {
                  return barrier->waiting() && barrier->opening() &&
                         platform::Log::contains("Changing Direction To DOwn");
                },
                8),
            0)
      << "open";
  accelerate(true);
  ASSERT_GT(secondsUntil([&] { return General::levelComplete.get(); }, 8), 0);
  EXPECT_EQ(level->CurrentStars, 3) << "through without touching the arm";
}

TEST_F(BarrierCourse, TheArmClosingOntoTheCarOpensAgain) {
  passThePointAndStop();
  ASSERT_GT(secondsUntil(
                [&] {
                  return barrier->waiting() &&
                         platform::Log::contains("Changing Direction To DOwn");
                },
                8),
            0);
  // Set off late: the arm starts down while the car is on its way under it.
  seconds(ClosingBarrier::kOpenSeconds - 1.2);
  accelerate(true);
  ASSERT_GT(secondsUntil([&] { return !barrier->opening(); }, 3), 0) << "closing";
  float closedBy = 0;
  // Waiting first for closing and then for opening catches the reversal itself. The car keeps
  // accelerating throughout, so nothing but the arm can give way.
  ASSERT_GT(secondsUntil([&] { return barrier->opening(); }, 3), 0) << "it gave way to the car";
  // The angle is read in the frame where the arm turned back and counts from the open rotation.
  // Above 1 degree it had really started down, and below 89 it had not completed a quarter turn.
  closedBy = platform::Quat::angle(barrier->transform().rotation(), barrier->openRotation());
  EXPECT_GT(closedBy, 1.0f);
  EXPECT_LT(closedBy, 89.0f) << "from part-way down";
  // The collider is off while the arm gives way, and the car must still be able to finish the
  // level afterwards.
  EXPECT_FALSE(barrier->getComponent<platform::BoxCollider>()->enabled());
  ASSERT_GT(secondsUntil([&] { return General::levelComplete.get(); }, 8), 0);
}

TEST_F(CourseFixture, AFloorBlockRisingUnderTheCarSinksAgain) {
  load("floor_block_course.json");
  auto& block = the<FloorBarrier>("Block");
  // Taken before the block reaches the car, as the base for the lift check below.
  float carHeight = carAt().y;
  // The block has to be rising already when the wait begins, since a result of 0 fails.
  ASSERT_GT(secondsUntil([&] { return !block.rising(); }, 5), 0) << "it met the car";
  // Lying strictly between the two end positions shows that the block turned back on the way up
  // and not at the top.
  EXPECT_LT(block.transform().position().y, block.raisedPosition().y);
  EXPECT_GT(block.transform().position().y, block.loweredPosition().y);
  EXPECT_LT(carAt().y - carHeight, 0.3f) << "the car was not lifted away";
  ASSERT_GT(secondsUntil([&] { return block.waiting(); }, 5), 0);
  // Exact equality is meant: the block must end on its lowered position, not merely close to it.
  EXPECT_EQ(block.transform().position(), block.loweredPosition());
  EXPECT_EQ(block.sceneObject().layer(), FloorBarrier::kRestingLayer);
}

class PlankCourse : public CourseFixture {
 protected:
  void SetUp() override { load("plank_course.json"); }
  platform::SceneObject* fadePanel() {
    return the<ResetCarPosition>("FallRecovery").ScrenFadePanel.get();
  }
  // The press goes through the button's own click event, so the scene's wiring from button to
  // recovery is tested too.
  void pressRecover() {
    engine.find("Controls/RecoverButton")->getComponent<platform::Button>()->onClick().invoke();
  }
};

TEST_F(PlankCourse, FallFromThePlankPressRecoveryAndFinish) {
  auto& deckPoint = the<RespawnAllowed>("Plank/DeckPoint");
  accelerate(true);
  // The deck point is behind the car at this z, so the two checks that follow see the car on the
  // plank with the point already passed.
  ASSERT_GT(secondsUntil([&] { return carAt().z > 11; }, 8), 0) << "along the deck";
  EXPECT_FALSE(car->AllowedToTouchGround) << "on the plank";
  EXPECT_TRUE(deckPoint.AllowRespawn) << "driven through";
  // Steering right with the accelerator still on takes the car over the edge. A height under 0.2
  // means the floor; on the deck it is above 0.4, as the last height check shows.
  level->Right = true;
  ASSERT_GT(secondsUntil([&] { return carAt().y < 0.2f; }, 5), 0) << "fell off";
  level->Right = false;
  accelerate(false);
  brake(true);
  seconds(1);
  brake(false);

  pressRecover();
  EXPECT_EQ(platform::Progress::getInt(keys::kFallTutorial), 1);
  EXPECT_TRUE(fadePanel()->activeSelf());
  EXPECT_TRUE(GetGroundHitScript::Pause);
  // At 0.2 s the screen is still dark and the car is already on its point. The further 3 s make
  // 3.2, late enough for both the fade and the ground-check pause to be over.
  seconds(0.2);
  EXPECT_NEAR(carAt().z, deckPoint.transform().position().z, 0.05f) << "back on the deck";
  seconds(3);
  EXPECT_FALSE(fadePanel()->activeSelf());
  EXPECT_FALSE(GetGroundHitScript::Pause);
  EXPECT_GT(carAt().y, 0.4f) << "standing on the deck";

  accelerate(true);
  ASSERT_GT(secondsUntil([&] { return General::levelComplete.get(); }, 10), 0);
  EXPECT_TRUE(car->AllowedToTouchGround) << "left the plank at its end";
  EXPECT_FALSE(General::gameOver);
}

TEST_F(CourseFixture, TheReverseSensorsShowTheBayBehindTheCar) {
  load("reverse_bay_course.json");
  auto* sensors =
      car->transform().find("RearSensors")->sceneObject().getComponent<SphereDetection>();
  // Asserted before the references below are taken from these pointers.
  ASSERT_TRUE(sensors && sensors->LeftBar && sensors->RightBar && sensors->SensorObj);
  platform::Image& leftBar = *sensors->LeftBar;
  platform::Image& rightBar = *sensors->RightBar;
  platform::SceneObject* display = sensors->SensorObj.get();
  seconds(0.5);
  EXPECT_FALSE(display->activeSelf());
  // The button is a toggle: this press selects reverse, and the same call near the end of the test
  // leaves it.
  level->ReverseButton();
  step(2);
  EXPECT_TRUE(display->activeSelf());
  // The bars are crossed: the left sensor's distance shows on the right bar and the right sensor's
  // on the left. The fill goes by fixed levels, so exact comparison works: 1.2 gives the far
  // level, 0.7 the middle one.
  EXPECT_EQ(rightBar.fillAmount(), SphereDetection::kFarFill) << "1.2 behind the left sensor";
  EXPECT_EQ(leftBar.fillAmount(), SphereDetection::kMiddleFill) << "0.7 behind the right one";
  EXPECT_EQ(the<platform::Image>("DrivingView/CautionImage").color().a, 0);

  accelerate(true);  // backwards, into the right cone
  // Backing up shrinks the 0.7 gap behind the right sensor, so it is the left bar that must reach
  // the full level.
  ASSERT_GT(secondsUntil([&] { return leftBar.fillAmount() == SphereDetection::kFullFill; }, 3), 0);
  accelerate(false);
  level->ReverseButton();
  step(2);
  EXPECT_FALSE(display->activeSelf());
  EXPECT_EQ(leftBar.fillAmount(), 0.0f);
}

}  // namespace
}  // namespace game::testing
