// The garage's orbit camera: a drag step eases the camera round the target by the drag, the
// tilt stays between its limits, the easing after release runs at its own fixed rate, and all of
// it runs on game time, so a paused game holds the camera still.

#include "game/cameras/rotate_camera_around.h"

#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/input/input_system.h"

namespace game {
namespace {

using platform::Quat;
using platform::Vec2;
using platform::Vec3;

constexpr float kFrame = 1.0f / 60.0f;

void expectNear(Vec3 actual, Vec3 expected, float tolerance = 1e-3f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// The same rotation, whichever sign the quaternion has.
void expectSameRotation(Quat actual, Quat expected) {
  EXPECT_NEAR(Quat::angle(actual, expected), 0, 0.05f);
}

class RotateCameraAroundTest : public ::testing::Test {
 protected:
  platform::Engine engine;
  platform::SceneObject* car = nullptr;
  platform::SceneObject* cameraObject = nullptr;
  RotateCameraAround* orbit = nullptr;
  Vec2 mouse{400, 300};

  RotateCameraAroundTest() {
    platform::Log::clear();
    platform::InputSystem::current().feed().mouseMove(mouse);
    car = &engine.createObject("Vantor");
    car->transform().setPosition({1, 0, 2});
    cameraObject = &engine.createObject("Main Camera");
    cameraObject->transform().setPosition({0, 3, -4});
    cameraObject->transform().setEulerAngles({20, 30, 0});
    orbit = &cameraObject->addComponent<RotateCameraAround>();
    orbit->target = &car->transform();
    engine.runFrame(kFrame);  // first run: the wanted angles come from the camera
    engine.runFrame(kFrame);  // and the pointer has come to rest
  }

  platform::Transform& camera() { return cameraObject->transform(); }

  // One frame of a finger moving by `pixels`, with the drag binding calling Perofrm.
  void dragFrame(Vec2 pixels) {
    mouse += pixels;
    platform::InputSystem::current().feed().mouseMove(mouse);
    engine.runFrame(kFrame);
    orbit->Perofrm();
  }

  // Where a rotation puts the camera on the orbit, and how it turns it.
  Vec3 orbitPosition(Quat rotation) const {
    return car->transform().position() + rotation * Vec3{0, orbit->Height, -orbit->distance};
  }
};

TEST_F(RotateCameraAroundTest, StartsFromTheCameraOwnAngles) {
  EXPECT_NEAR(orbit->wantedYaw(), 30, 1e-3f);
  EXPECT_NEAR(orbit->wantedTilt(), 20, 1e-3f);
  EXPECT_FALSE(orbit->DoAfterRotation);
}

TEST_F(RotateCameraAroundTest, ADragStepTurnsByTheDragAndEasesTheCameraPartWay) {
  Quat before = camera().rotation();
  dragFrame({50, 20});  // the pointer axes read 5 and 2

  float yaw = 30 + 5 * 10 * 5.6f * 0.02f;
  float tilt = 20 - 2 * 10 * 0.02f;
  EXPECT_NEAR(orbit->wantedYaw(), yaw, 1e-3f);
  EXPECT_NEAR(orbit->wantedTilt(), tilt, 1e-3f);
  // 2.7 per second at 60 frames per second: 4.5 % of the way.
  Quat eased = Quat::slerp(before, Quat::euler(tilt, yaw, 0), 2.7f * kFrame);
  expectSameRotation(camera().rotation(), eased);
  expectNear(camera().position(), orbitPosition(eased));
  EXPECT_TRUE(platform::Log::contains(RotateCameraAround::kPerformLine));

  // Held still, the finger leaves the wanted angles where they are while the camera follows.
  for (int i = 0; i < 120; ++i) {
    dragFrame({0, 0});
  }
  EXPECT_NEAR(orbit->wantedYaw(), yaw, 1e-3f);
  expectSameRotation(camera().rotation(), Quat::euler(tilt, yaw, 0));
}

TEST_F(RotateCameraAroundTest, TheTiltStaysWithinItsLimitsWhateverTheDrag) {
  dragFrame({0, 2000});  // far upwards: lower
  EXPECT_FLOAT_EQ(orbit->wantedTilt(), RotateCameraAround::kDefaultMinTilt);
  dragFrame({0, -4000});  // far downwards: higher
  EXPECT_FLOAT_EQ(orbit->wantedTilt(), RotateCameraAround::kDefaultMaxTilt);
  dragFrame({0, 50});
  EXPECT_NEAR(orbit->wantedTilt(), 40 - 5 * 10 * 0.02f, 1e-4f);
}

TEST(RotateCameraAroundClampAngle, WrapsOnceThenClamps) {
  struct Case {
    float angle, expected;
  };
  for (Case c : {Case{370, 10}, Case{-370, 5}, Case{2, 5}, Case{20, 20}, Case{400, 40},
                 Case{-10, 5}, Case{760, 40}}) {
    EXPECT_FLOAT_EQ(RotateCameraAround::ClampAngle(c.angle, 5, 40), c.expected) << c.angle;
  }
}

TEST_F(RotateCameraAroundTest, AfterReleaseTheCameraKeepsEasingAtTheFixedRate) {
  orbit->SlerpRate = 10;  // the drag's own rate does not apply after release
  dragFrame({100, 0});
  Quat wanted = Quat::euler(orbit->wantedTilt(), orbit->wantedYaw(), 0);
  orbit->AfterMouseUp();
  EXPECT_TRUE(platform::Log::contains(RotateCameraAround::kMouseUpLine));

  Quat before = camera().rotation();
  engine.runFrame(kFrame);
  Quat eased = Quat::slerp(before, wanted, RotateCameraAround::kReleaseEasingRate * kFrame);
  expectSameRotation(camera().rotation(), eased);
  expectNear(camera().position(), orbitPosition(eased));

  engine.runFrames(600, kFrame);
  expectSameRotation(camera().rotation(), wanted);
  EXPECT_TRUE(orbit->DoAfterRotation) << "easing runs until the next drag step";
}

TEST_F(RotateCameraAroundTest, APausedGameHoldsTheEasingAndAHalfSpeedGameHalvesIt) {
  dragFrame({100, 0});
  orbit->AfterMouseUp();
  Quat wanted = Quat::euler(orbit->wantedTilt(), orbit->wantedYaw(), 0);

  platform::Time::setTimeScale(0);
  Quat held = camera().rotation();
  engine.runFrames(30, kFrame);
  expectSameRotation(camera().rotation(), held);
  dragFrame({0, 0});  // a drag step while paused places the camera but turns it no further
  expectSameRotation(camera().rotation(), held);
  expectNear(camera().position(), orbitPosition(held));

  orbit->AfterMouseUp();
  platform::Time::setTimeScale(0.5f);
  engine.runFrame(kFrame);
  expectSameRotation(camera().rotation(), Quat::slerp(held, wanted, 2.7f * kFrame * 0.5f));
}

TEST_F(RotateCameraAroundTest, ANewTargetMovesTheCameraAtOnceAndThenNothingMoves) {
  platform::SceneObject& jeep = engine.createObject("Jeep");
  jeep.transform().setPosition({-6, 0, 10});
  orbit->target = &jeep.transform();
  Quat before = camera().rotation();
  orbit->Perofrm();

  Quat eased = Quat::slerp(before, Quat::euler(20, 30, 0), 2.7f * kFrame);
  expectNear(camera().position(), jeep.transform().position() + eased * Vec3{0, 1, -5.6f});
  Vec3 placed = camera().position();
  engine.runFrames(60, kFrame);
  expectNear(camera().position(), placed);
}

TEST_F(RotateCameraAroundTest, WithoutATargetNothingMovesAndTheEasingStops) {
  dragFrame({100, 0});
  orbit->AfterMouseUp();
  orbit->target = nullptr;
  Vec3 position = camera().position();
  Quat rotation = camera().rotation();
  orbit->Perofrm();
  EXPECT_FALSE(orbit->DoAfterRotation);
  engine.runFrames(30, kFrame);
  expectNear(camera().position(), position);
  expectSameRotation(camera().rotation(), rotation);
}

TEST_F(RotateCameraAroundTest, TheExtraTiltIsAddedToTheCameraPitch) {
  orbit->PitchAngle = 10;
  Quat before = camera().rotation();
  dragFrame({0, 0});
  Vec3 eased = Quat::slerp(before, Quat::euler(20, 30, 0), 2.7f * kFrame).eulerAngles();
  EXPECT_NEAR(camera().eulerAngles().x, eased.x + 10, 0.05f);
  EXPECT_NEAR(camera().eulerAngles().y, eased.y, 0.05f);
}

TEST_F(RotateCameraAroundTest, SetCamInitialPlacesTheCameraAtOnceWithoutHeightOrExtraTilt) {
  orbit->PitchAngle = 10;
  mouse += Vec2{50, 0};
  platform::InputSystem::current().feed().mouseMove(mouse);
  engine.runFrame(kFrame);
  orbit->SetCamInitial();
  float yaw = 30 + 5 * 10 * 5.6f * 0.02f;
  Quat rotation = Quat::euler(20, yaw, 0);
  expectSameRotation(camera().rotation(), rotation);
  expectNear(camera().position(), car->transform().position() + rotation * Vec3{0, 0, -5.6f});
}

}  // namespace
}  // namespace game
