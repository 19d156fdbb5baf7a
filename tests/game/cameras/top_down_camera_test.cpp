// The overhead view: easing towards straight down over the car, the held pose with no speed,
// and the gear flipping the view and moving the camera from ahead of the car to behind it.

#include "game/cameras/top_down_camera.h"

#include <gtest/gtest.h>

#include "tests/game/cameras/camera_rig_fixture.h"

namespace game {
namespace {

using platform::Quat;
using platform::Vec3;

// Each test sets the rig's speed or gear, runs frames, and compares the camera with a pose worked
// out here from the car rather than read back from the rig. The car is yawed 30 degrees, so an
// offset left in world axes would miss the wanted position. The level holds the rig as TDC, which
// is how ReverseButton and ChangeCamera reach it in the gear tests.
class TopDownCameraTest : public CameraRigFixture<TopDownCamera> {
 protected:
  static constexpr float kGearDistance = General::kTopDownDistance;

  TopDownCameraTest() {
    car->transform().setEulerAngles({0, 30, 0});
    rig->Target = &car->transform();
    rig->height = 12;
    rig->distance = kGearDistance;
    level->TDC = rig;
  }

  // The offset is turned with the car: a positive distance lies ahead of it and a negative one
  // behind. Height stays 12 either way, so the two gear positions are exactly 2 * kGearDistance
  // apart.
  Vec3 wantedPosition(float distance) const {
    return car->transform().position() + Quat::euler(0, 30, 0) * Vec3{0, 12, distance};
  }
};

TEST_F(TopDownCameraTest, WithNoTurnSpeedTheCameraNeverMoves) {
  Vec3 position = cameraTransform().position();
  Quat rotation = cameraTransform().rotation();
  for (bool forward : {true, false}) {
    rig->ForwardModeCheck = forward;
    engine.runFrames(5);
  }
  // Compared exactly, so even a tiny drift over the ten frames, five in each gear, fails.
  EXPECT_EQ(cameraTransform().position(), position);
  EXPECT_EQ(cameraTransform().rotation(), rotation);
}

TEST_F(TopDownCameraTest, EasesByTurnSpeedTimesFrameTime) {
  rig->TurnSpeed = 6;
  Vec3 start = cameraTransform().position();
  frame();
  float fraction = 6 * kFrame;
  expectNear(cameraTransform().position(),
             start + (wantedPosition(kGearDistance) - start) * fraction);
  Quat wanted = Quat::euler(90, 30, 0);
  // The expected turn starts from identity, so this holds only while the fixture leaves the camera
  // unrotated.
  EXPECT_NEAR(
      Quat::angle(cameraTransform().rotation(), Quat::lerp(Quat::identity(), wanted, fraction)), 0,
      0.05f);
}

TEST_F(TopDownCameraTest, AFractionOfOneJumpsToLookStraightDownWithTheCarPointingUp) {
  rig->TurnSpeed = 60;
  frame();
  expectNear(cameraTransform().position(), wantedPosition(kGearDistance));
  expectNear(cameraTransform().forward(), Vec3::down());
  // The car's heading is the top of the picture.
  expectNear(cameraTransform().up(), car->transform().forward());
}

TEST_F(TopDownCameraTest, TheGearFlipsTheViewAndMovesTheCameraBehindTheCar) {
  rig->TurnSpeed = 3;
  engine.runFrames(200);
  expectNear(cameraTransform().position(), wantedPosition(kGearDistance));

  level->ReverseButton();
  EXPECT_FALSE(rig->ForwardModeCheck);
  EXPECT_EQ(rig->distance, -kGearDistance);
  frame();
  Vec3 halfway = cameraTransform().position();
  // One frame after the gear change the camera must have left the old position, so it is nearer
  // than the full 2 * kGearDistance, yet not have arrived.
  EXPECT_LT(platform::Vec3::distance(halfway, wantedPosition(-kGearDistance)), 2 * kGearDistance)
      << "eased, not jumped";
  EXPECT_GT(platform::Vec3::distance(halfway, wantedPosition(-kGearDistance)), 0.1f);
  engine.runFrames(200);
  expectNear(cameraTransform().position(), wantedPosition(-kGearDistance));
  expectNear(cameraTransform().forward(), Vec3::down());
  expectNear(cameraTransform().up(), -car->transform().forward());
  level->ReverseButton();
  EXPECT_TRUE(rig->ForwardModeCheck);
  EXPECT_EQ(rig->distance, kGearDistance);
}

TEST_F(TopDownCameraTest, SwitchingToItInReverseStartsBehindTheCar) {
  // Reverse is chosen while the rig is off, so the distance has to be right once ChangeCamera
  // enables it.
  rig->setEnabled(false);
  level->ReverseButton();
  level->ChangeCamera();
  EXPECT_TRUE(rig->enabled());
  EXPECT_EQ(rig->distance, -kGearDistance);
  rig->TurnSpeed = 60;
  frame();
  expectNear(cameraTransform().position(), wantedPosition(-kGearDistance));
}

TEST_F(TopDownCameraTest, WithoutATargetNothingHappens) {
  rig->Target = nullptr;
  // At this speed one frame would cover the whole way, so an unchanged position shows that no
  // easing took place.
  rig->TurnSpeed = 60;
  Vec3 position = cameraTransform().position();
  frame();
  EXPECT_EQ(cameraTransform().position(), position);
}

}  // namespace
}  // namespace game
