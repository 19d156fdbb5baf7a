#include <gtest/gtest.h>

#include "physics_scene.h"

namespace platform::testing {
namespace {

// Game code that moves an object every frame, as the course's barriers do.
class Mover final : public Component {
 public:
  Vec3 turnDegreesPerSecond;
  Vec3 velocity;

 protected:
  void update() override {
    transform().rotate(turnDegreesPerSecond * Time::deltaTime(), Space::world);
    transform().translate(velocity * Time::deltaTime(), Space::world);
  }
};

class KinematicTest : public ::testing::Test, public PhysicsScene {};

TEST_F(KinematicTest, TurnedBarrierArmPushesABoxAside) {
  floor();
  SceneObject& pivot = object("Pivot", {0, 0, 0});
  SceneObject& arm = object("Arm", {2.5f, 0.5f, 0}, &pivot.transform());
  arm.addComponent<BoxCollider>().setSize({5, 1, 0.3f});
  // A positive turn about up swings the arm from +x towards -z.
  pivot.addComponent<Mover>().turnDegreesPerSecond = {0, 45, 0};
  RigidBody& crate = this->crate("Crate", {3.5f, 0.5f, -1.5f}, {1, 1, 1}, 5);
  engine.runFor(1.5);
  Vec3 at = crate.transform().position();
  EXPECT_LT(at.z, -2.0f) << "the arm went through the box instead of pushing it";
  // The box stays on the side the arm pushes it to: never behind the arm's face.
  Vec3 local = arm.transform().inverseTransformPoint(at);
  EXPECT_LT(local.z, -0.6f);
}

TEST_F(KinematicTest, RaisedBlockLiftsABoxStandingOnIt) {
  BoxCollider& block = box("Block", {0, 0, 0}, {2, 1, 2});
  RigidBody& crate = this->crate("Crate", {0, 1.0f, 0});
  step(25);  // settle, perhaps into sleep
  block.sceneObject().addComponent<Mover>().velocity = {0, 0.4f, 0};
  engine.runFor(2.0);
  float blockTop = block.transform().position().y + 0.5f;
  EXPECT_NEAR(blockTop, 1.3f, 0.03f);
  EXPECT_NEAR(crate.transform().position().y, blockTop + 0.5f, 0.05f);
  EXPECT_NEAR(crate.transform().position().x, 0.0f, 0.05f);
}

TEST_F(KinematicTest, KinematicBodyMovesOnlyWhereItIsSent) {
  floor();
  RigidBody& lift = crate("Lift", {0, 2, 0});
  lift.setKinematic(true);
  step(10);
  EXPECT_FLOAT_EQ(lift.transform().position().y, 2.0f);
  lift.movePosition({0, 3, 0});
  step(1);
  EXPECT_NEAR(lift.transform().position().y, 3.0f, 1e-5f);
}

}  // namespace
}  // namespace platform::testing
