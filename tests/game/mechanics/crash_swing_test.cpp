// The crash camera: half a turn around the car at a fixed height and distance, slowing as it
// nears the end, in game time.

#include <cmath>

#include "game/mechanics/collision_effect.h"
#include "mechanics_fixture.h"
#include "platform/render/camera.h"

namespace game::testing {
namespace {

class CrashSwingTest : public MechanicsFixture {
 protected:
  platform::SceneObject* car = nullptr;
  platform::SceneObject* camera = nullptr;
  CollisionEffect* swing = nullptr;

  CrashSwingTest() {
    car = &object("Car", {4, 0, 7});
    camera = &object("Camera", {4, 3, 2});
    swing = &camera->addComponent<CollisionEffect>();
    // Switched off before its fields are set, because switching it on is what checks them and
    // fixes the target rotation. Each test does that itself once the wiring is as it wants.
    swing->setEnabled(false);
    swing->cam = &camera->addComponent<platform::Camera>();
    swing->Car = car;
  }
  float yaw() const { return camera->transform().eulerAngles().y; }
};

TEST_F(CrashSwingTest, SwingsHalfATurnAroundTheCarSlowingAsItGoes) {
  swing->setEnabled(true);
  EXPECT_NEAR(swing->targetRotation().eulerAngles().y, 180, 1e-3);
  platform::Quat from = camera->transform().rotation();
  // Larger than any turn one frame can make, so the first comparison passes.
  float previousTurn = 1000;
  float previousAngle = 0;
  for (int frame = 0; frame < 300; ++frame) {
    step();
    // Height and distance are checked in every frame, so a straight cut between the two end points
    // would fail even though it ends in the right place.
    platform::Vec3 offset = camera->transform().position() - car->transform().position();
    ASSERT_NEAR(offset.y, swing->Height, 1e-3);
    ASSERT_NEAR(std::hypot(offset.x, offset.z), swing->Distance, 1e-3);
    float angle = platform::Quat::angle(from, camera->transform().rotation());
    // The angle is measured from the start, so the difference from the last frame is this frame's
    // share. It must stay above zero and keep shrinking.
    float turn = angle - previousAngle;
    ASSERT_GT(turn, 0.0f);
    ASSERT_LT(turn, previousTurn) << "each frame covers less";
    previousTurn = turn;
    previousAngle = angle;
  }
  EXPECT_GT(previousAngle, 170.0f);
  // The swing closes in on 180 degrees without arriving within these 300 frames.
  EXPECT_LT(previousAngle, 180.0f);
  // It ends behind the car's far side, looking back the way it came.
  EXPECT_NEAR(camera->transform().position().z, car->transform().position().z + swing->Distance,
              0.5f);
}

TEST_F(CrashSwingTest, FrozenWhilePaused) {
  swing->setEnabled(true);
  // Ten frames put the swing under way, so a stopped yaw means the pause held it.
  step(10);
  float at = yaw();
  platform::Time::setTimeScale(0);
  engine.runFrames(100);
  EXPECT_EQ(yaw(), at);
  platform::Time::setTimeScale(1);
}

TEST_F(CrashSwingTest, DoesNothingWithoutItsCameraOrCar) {
  swing->cam = nullptr;
  swing->setEnabled(true);
  EXPECT_FALSE(swing->enabled());
  // The camera is put back so that the missing car is the only reason left to refuse.
  swing->cam = camera->getComponent<platform::Camera>();
  swing->Car = nullptr;
  swing->setEnabled(true);
  EXPECT_FALSE(swing->enabled());
  step(10);
  EXPECT_EQ(camera->transform().position(), (platform::Vec3{4, 3, 2}));
}

}  // namespace
}  // namespace game::testing
