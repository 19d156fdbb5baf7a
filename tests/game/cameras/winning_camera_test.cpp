// The victory shot: the rise and where it ends, the circling and its direction, a restart on
// re-enabling, and the camera points handed to both cameras.

#include "game/cameras/winning_camera.h"

#include <gtest/gtest.h>

#include <cmath>

#include "game/cameras/camera_control.h"
#include "game/cameras/set_camer_points.h"
#include "tests/game/cameras/camera_rig_fixture.h"

namespace game {
namespace {

using platform::Vec3;

// The tests take the shot through its two phases: enabling the rig starts a rise by HeightToMove,
// and once rising() turns false the camera circles the target at RotateSpeed. riseFrames() carries
// a test over the first phase, and bearing() and horizontalDistance() measure the second. Both
// measure from the camera point, which is the rig's target and not the car's own origin.
class WinningCameraTest : public CameraRigFixture<WinningCamera> {
 protected:
  WinningCameraTest() {
    // Off until a test enables it, so a test can still change the speeds, the height or the target
    // before the rise begins.
    rig->setEnabled(false);
    rig->Target = &cameraPoint->transform();
    rig->Speed = 2;
    rig->RotateSpeed = 30;
    rig->HeightToMove = 5;
  }

  Vec3 target() const { return cameraPoint->transform().position(); }
  // Bearing of the camera around the car, degrees, counted as yaw is.
  float bearing() {
    // Taking x before z gives 0 degrees when the camera is on the +z side of the point and 90 on
    // the +x side.
    Vec3 away = cameraTransform().position() - target();
    return std::atan2(away.x, away.z) * platform::kRadToDeg;
  }
  float horizontalDistance() {
    Vec3 away = cameraTransform().position() - target();
    return std::hypot(away.x, away.z);
  }
  // Frames until the rise is over, at most `limit`.
  int riseFrames(int limit = 1000) {
    int frames = 0;
    // The limit keeps a rise that never ends from hanging the test. Reaching it is not reported as
    // a failure, so a test that depends on the end checks rising() itself.
    while (rig->rising() && frames < limit) {
      frame();
      ++frames;
    }
    return frames;
  }
};

TEST_F(WinningCameraTest, RisesStraightUpLookingAtTheCarAndEndsWithinTolerance) {
  Vec3 start = cameraTransform().position();
  rig->setEnabled(true);
  frame();
  // The first frame covers this share of the whole height: at 1/60 s it is 1/30, so the camera
  // climbs 5 / 30, about 0.17.
  float fraction = 2 * kFrame;
  expectNear(cameraTransform().position(), start + Vec3{0, 5 * fraction, 0});
  expectNear(cameraTransform().forward(), (target() - cameraTransform().position()).normalized());

  riseFrames();
  ASSERT_FALSE(rig->rising());
  float top = start.y + 5;
  // Each frame covers a share of what is left, so the gap shrinks without closing, and the
  // tolerance is what ends the rise.
  EXPECT_LE(std::fabs(cameraTransform().position().y - top), WinningCamera::kRiseEndTolerance);
  EXPECT_LT(cameraTransform().position().y, top) << "it never arrives exactly";
  EXPECT_NEAR(cameraTransform().position().x, start.x, 1e-4f);
  EXPECT_NEAR(cameraTransform().position().z, start.z, 1e-4f);
}

TEST_F(WinningCameraTest, TheFrameTheRiseEndsNeitherMovesNorTurns) {
  // The height still to go starts at the tolerance itself, so the first frame already finds the
  // rise over.
  rig->HeightToMove = WinningCamera::kRiseEndTolerance;
  platform::Quat rotation = cameraTransform().rotation();
  Vec3 position = cameraTransform().position();
  rig->setEnabled(true);
  frame();
  EXPECT_FALSE(rig->rising());
  EXPECT_EQ(cameraTransform().position(), position);
  EXPECT_EQ(cameraTransform().rotation(), rotation);
  frame();
  EXPECT_NE(cameraTransform().position(), position) << "circling from the next frame";
}

TEST_F(WinningCameraTest, WithNoSpeedItNeverLeavesTheRiseAndOnlyKeepsLooking) {
  rig->Speed = 0;
  Vec3 position = cameraTransform().position();
  rig->setEnabled(true);
  engine.runFrames(300);
  EXPECT_TRUE(rig->rising());
  EXPECT_EQ(cameraTransform().position(), position);
  expectNear(cameraTransform().forward(), (target() - position).normalized());
}

// The parameter is RotateSpeed in degrees per second, and its sign is the direction.
class CirclingTest : public WinningCameraTest, public ::testing::WithParamInterface<float> {};

TEST_P(CirclingTest, CirclesTheCarAtRotateSpeedInItsDirection) {
  rig->RotateSpeed = GetParam();
  rig->setEnabled(true);
  riseFrames();
  float radius = horizontalDistance();
  float height = cameraTransform().position().y;
  float before = bearing();
  engine.runFrames(30);
  // The remainder brings the difference into -180 to 180, so passing the seam behind the car does
  // no harm: from 170 to -170 is -340, which becomes 20. Thirty frames of 1/60 s at 40 degrees per
  // second should give 20.
  float turned = std::remainder(bearing() - before, 360.0f);
  EXPECT_NEAR(turned, GetParam() * 30 * kFrame, 0.05f);
  EXPECT_NEAR(horizontalDistance(), radius, 1e-3f);
  EXPECT_NEAR(cameraTransform().position().y, height, 1e-3f);
  expectNear(cameraTransform().forward(), (target() - cameraTransform().position()).normalized());
}

INSTANTIATE_TEST_SUITE_P(Directions, CirclingTest, ::testing::Values(40.0f, -40.0f),
                         [](const auto& info) {
                           return info.index == 0 ? "positive" : "negative";
                         });

TEST_F(WinningCameraTest, ANegativeHeightMovesItDown) {
  rig->HeightToMove = -3;
  float start = cameraTransform().position().y;
  rig->setEnabled(true);
  riseFrames();
  // The camera comes down from above and stops short of start - 3, so it may end higher than that
  // by the tolerance, plus a little for rounding.
  EXPECT_LT(cameraTransform().position().y, start - 3 + WinningCamera::kRiseEndTolerance + 1e-4f);
}

TEST_F(WinningCameraTest, EnablingAgainRestartsTheRiseFromWhereTheCameraIs) {
  rig->setEnabled(true);
  riseFrames();
  engine.runFrames(20);
  float height = cameraTransform().position().y;
  rig->setEnabled(false);
  rig->setEnabled(true);
  EXPECT_TRUE(rig->rising());
  riseFrames();
  // The second rise is counted from the height reached, not from the first start, so the two add
  // up.
  EXPECT_NEAR(cameraTransform().position().y, height + 5, WinningCamera::kRiseEndTolerance);
}

TEST_F(WinningCameraTest, WithoutATargetNothingMoves) {
  rig->Target = nullptr;
  Vec3 position = cameraTransform().position();
  rig->setEnabled(true);
  engine.runFrames(30);
  EXPECT_EQ(cameraTransform().position(), position);
}

TEST_F(WinningCameraTest, TheCarsCameraPointIsHandedToBothCameras) {
  // Cleared so that the target set in the constructor cannot satisfy the check below. The rig also
  // stays disabled here, so the handover must not depend on it running.
  rig->Target = nullptr;
  CameraControl& driving = cameraObject->addComponent<CameraControl>();
  SetCamerPoints& points = cameraPoint->addComponent<SetCamerPoints>();
  points.MainCam = &driving;
  points.WinCamScript = rig;
  frame();
  EXPECT_EQ(rig->Target.get(), &cameraPoint->transform());
  EXPECT_EQ(driving.target.get(), &cameraPoint->transform());
  EXPECT_EQ(driving.cameraPoint.get(), &cameraPoint->transform());
}

}  // namespace
}  // namespace game
