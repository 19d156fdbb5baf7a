/*
 * Checks the camera's mapping between world and screen points, and the matrices behind such a
 * mapping, against geometry worked out by hand. A screen point holds x and y in pixels from the
 * lower left corner, and as z the distance ahead of the camera in world units. The screen size is
 * shared state that one test changes, so the fixture sets 800 x 600 before it creates the camera
 * for a test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "platform/core/engine.h"
#include "platform/render/camera.h"
#include "platform/render/matrix.h"
#include "platform/render/screen.h"

namespace platform {
namespace {

constexpr int kWidth = 800;
constexpr int kHeight = 600;

class CameraMathTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Screen::setSize(kWidth, kHeight);
    SceneObject& object = engine.createObject("Camera");
    camera = &object.addComponent<Camera>();
  }

  Engine engine;
  Camera* camera = nullptr;
};

TEST_F(CameraMathTest, PointStraightAheadLandsInTheMiddleAtItsDistance) {
  camera->transform().setPosition({1, 2, 3});
  Vec3 screen = camera->worldToScreenPoint({1, 2, 13});
  EXPECT_NEAR(screen.x, kWidth / 2.0f, 1e-3f);
  EXPECT_NEAR(screen.y, kHeight / 2.0f, 1e-3f);
  EXPECT_NEAR(screen.z, 10.0f, 1e-4f);
}

TEST_F(CameraMathTest, FieldOfViewSetsWhereOffAxisPointsLand) {
  // At the edge of a 60-degree view, a point 10 m ahead is 10·tan(30°) above the axis.
  const float distance = 10;
  // 10 * tan 30° = 5.77 m up reaches the top edge, and times 800 / 600 it becomes 7.70 m to the
  // right edge.
  float top = distance * std::tan(30.0f * kDegToRad);
  EXPECT_NEAR(camera->worldToScreenPoint({0, top, distance}).y, kHeight, 1e-2f);
  EXPECT_NEAR(camera->worldToScreenPoint({0, -top, distance}).y, 0, 1e-2f);
  // Horizontally the same angle is stretched by the aspect ratio.
  float right = top * kWidth / kHeight;
  EXPECT_NEAR(camera->worldToScreenPoint({right, 0, distance}).x, kWidth, 1e-2f);

  // Halving the view angle's tangent doubles how far from the middle the point lands.
  camera->setFieldOfView(2 * std::atan(0.5f * std::tan(30.0f * kDegToRad)) * kRadToDeg);
  EXPECT_NEAR(camera->worldToScreenPoint({0, top * 0.5f, distance}).y, kHeight, 1e-2f);
  // A quarter of the old half height is half of the new one, so the point lands midway between
  // centre and top: 300 + 150 = 450.
  EXPECT_NEAR(camera->worldToScreenPoint({0, top * 0.25f, distance}).y, kHeight * 0.75f, 1e-2f);
}

// Held upright, a camera with a minimum aspect keeps the width it shows at that aspect and
// shows more above and below; at the aspect or wider its field of view is as configured.
TEST_F(CameraMathTest, ANarrowScreenShowsTheWidthOfTheMinimumAspect) {
  const float distance = 10;
  camera->setMinimumAspect(4.0f / 3.0f);
  EXPECT_EQ(camera->drawnFieldOfView(), camera->fieldOfView()) << "800 x 600 is 4:3";
  float rightAt43 = distance * std::tan(30.0f * kDegToRad) * 4.0f / 3.0f;
  // The aspect falls from 1.33 to 0.5. Keeping the same width makes the half height 1.33 / 0.5 =
  // 2.67 times larger, which opens the drawn angle from 60 to about 114 degrees.
  Screen::setSize(600, 1200);
  EXPECT_GT(camera->drawnFieldOfView(), camera->fieldOfView());
  EXPECT_NEAR(camera->worldToScreenPoint({rightAt43, 0, distance}).x, 600, 1e-2f);
  Vec3 back = camera->screenToWorldPoint({600, 600, distance});
  EXPECT_NEAR(back.x, rightAt43, 1e-3f);
  camera->setMinimumAspect(0);
  EXPECT_EQ(camera->drawnFieldOfView(), camera->fieldOfView()) << "without one, as configured";
}

TEST_F(CameraMathTest, TurnedCameraSeesAlongItsForward) {
  camera->transform().setPosition({0, 5, 0});
  camera->transform().setEulerAngles({90, 0, 0});  // straight down
  Vec3 below = camera->worldToScreenPoint({0, 0, 0});
  EXPECT_NEAR(below.x, kWidth / 2.0f, 1e-2f);
  EXPECT_NEAR(below.y, kHeight / 2.0f, 1e-2f);
  EXPECT_NEAR(below.z, 5, 1e-4f);
  // Looking down with no roll, world +z is up the screen and +x to the right.
  EXPECT_GT(camera->worldToScreenPoint({0, 0, 1}).y, kHeight / 2.0f);
  EXPECT_GT(camera->worldToScreenPoint({1, 0, 0}).x, kWidth / 2.0f);

  camera->transform().setEulerAngles({0, 180, 0});  // facing backwards
  EXPECT_NEAR(camera->worldToScreenPoint({0, 5, -4}).z, 4, 1e-4f);
  // A point behind the camera gets a negative z, which is how a caller can tell it from one ahead.
  EXPECT_LT(camera->worldToScreenPoint({0, 5, 4}).z, 0);
}

TEST_F(CameraMathTest, ScreenPointsGoBackToTheSameWorldPoint) {
  camera->transform().setPosition({3, 1, -2});
  camera->transform().setEulerAngles({20, 35, 5});
  camera->setFieldOfView(45);
  // The pitch, yaw and roll bring the whole rotation into the round trip. All three points lie
  // ahead of the camera, so dividing by distance is well defined.
  for (Vec3 world : {Vec3{3, 1, 8}, Vec3{5, 0, 4}, Vec3{-1, 3, 6}}) {
    Vec3 screen = camera->worldToScreenPoint(world);
    Vec3 back = camera->screenToWorldPoint(screen);
    EXPECT_NEAR(back.x, world.x, 1e-3f);
    EXPECT_NEAR(back.y, world.y, 1e-3f);
    EXPECT_NEAR(back.z, world.z, 1e-3f);
  }
}

TEST_F(CameraMathTest, RenderTextureSetsTheAspectAndPixelSize) {
  EXPECT_FLOAT_EQ(camera->aspect(), static_cast<float>(kWidth) / kHeight);
  camera->setTargetTexture(std::make_shared<RenderTexture>(200, 100));
  EXPECT_EQ(camera->pixelWidth(), 200);
  EXPECT_EQ(camera->pixelHeight(), 100);
  EXPECT_FLOAT_EQ(camera->aspect(), 2.0f);
  EXPECT_NEAR(camera->worldToScreenPoint({0, 0, 4}).x, 100, 1e-3f);
}

TEST_F(CameraMathTest, ProjectionMapsClipPlanesToTheDepthRange) {
  camera->setNearClipPlane(0.5f);
  camera->setFarClipPlane(200);
  Mat4 projection = camera->projectionMatrix();
  // Ahead is +z in view space here, and the near and far planes map to -1 and 1, the depth range
  // OpenGL clips to.
  EXPECT_NEAR(projection.transformPoint({0, 0, 0.5f}).z, -1, 1e-4f);
  EXPECT_NEAR(projection.transformPoint({0, 0, 200}).z, 1, 1e-3f);
}

// A projection rests on the tangent of half the angle, which is zero at 0 and has no finite value
// at 180, so the setter must keep the angle strictly between them.
TEST_F(CameraMathTest, FieldOfViewStaysAPicture) {
  camera->setFieldOfView(0);
  EXPECT_GT(camera->fieldOfView(), 0);
  camera->setFieldOfView(250);
  EXPECT_LT(camera->fieldOfView(), 180);
}

TEST(MatrixTest, InverseUndoesAPlacement) {
  Mat4 m = Mat4::trs({1, -2, 3}, Quat::euler(30, 60, 10), {2, 0.5f, 3});
  Mat4 product = m * m.inverse();
  for (int row = 0; row < 4; ++row) {
    for (int column = 0; column < 4; ++column) {
      EXPECT_NEAR(product.at(row, column), row == column ? 1.0f : 0.0f, 1e-5f);
    }
  }
  Vec3 p{0.3f, 0.7f, -1.1f};
  Vec3 placed = m.transformPoint(p);
  Quat q = Quat::euler(30, 60, 10);
  // Scale comes first, then rotation, then the move; the unequal scale makes a wrong order show.
  Vec3 expected = Vec3{1, -2, 3} + q * Vec3::scale(p, {2, 0.5f, 3});
  EXPECT_NEAR(placed.x, expected.x, 1e-5f);
  EXPECT_NEAR(placed.y, expected.y, 1e-5f);
  EXPECT_NEAR(placed.z, expected.z, 1e-5f);
}

}  // namespace
}  // namespace platform
