/*
 * Checks the physics world, from the pacing of its steps against engine frames to how a body
 * reacts when its transform, constraints, centre of mass or enabled state changes between steps. A
 * test sets up bodies, steps the scene by hand and reads positions and velocities back. One step
 * is 0.02 s, so ten of them are a fifth of a second.
 */
#include <gtest/gtest.h>

#include "physics_scene.h"

namespace platform::testing {
namespace {

class WorldTest : public ::testing::Test, public PhysicsScene {};

TEST_F(WorldTest, OneWorldStepPerFixedStepAndNoneWhilePaused) {
  PhysicsWorld& world = PhysicsWorld::install(engine);
  // 60 frames of 1/60 s cover one second, and 50 steps of 0.02 s fit in it; frames and steps do
  // not pair up one to one.
  engine.runFrames(60);  // one second of 1/60 s frames
  EXPECT_EQ(world.stepCount(), 50);
  Time::setTimeScale(0);
  engine.runFrames(30);
  EXPECT_EQ(world.stepCount(), 50);
}

TEST_F(WorldTest, BodyFallsUnderGravityAndRestsOnTheFloor) {
  floor();
  RigidBody& body = crate("Crate", {0, 5, 0});
  step(10);
  // Free fall for 0.2 s: v = g t.
  EXPECT_NEAR(body.velocity().y, -kGravity * 0.2f, 0.05f);
  EXPECT_LT(body.transform().position().y, 5.0f);
  seconds(3);
  EXPECT_NEAR(body.transform().position().y, 0.5f, 0.03f);
  EXPECT_NEAR(body.velocity().length(), 0.0f, 0.05f);
}

// Bodies that touch are solved together, found among a standing course without looking at it;
// removing a body reorders the world's lists, which the grouping must survive.
TEST_F(WorldTest, StackedBodiesAmongStandingCollidersStayStackedWhenAnotherBodyGoes) {
  floor();
  for (int i = 0; i < 20; ++i) {
    box("Early", {static_cast<float>(i) * 3 - 30, 0.5f, 20}, {1, 1, 1});
  }
  // Created ahead of the stacked pair and standing clear of it, so removing it disturbs the lists
  // and not the stack.
  RigidBody& lost = crate("Lost", {10, 0.5f, 0});
  RigidBody& bottom = crate("Bottom", {0, 0.5f, 0});
  RigidBody& top = crate("Top", {0, 1.55f, 0});
  box("Late", {0, 0.5f, -20}, {1, 1, 1});
  step(10);
  engine.destroy(lost.sceneObject());
  seconds(3);
  EXPECT_NEAR(bottom.transform().position().y, 0.5f, 0.03f);
  EXPECT_NEAR(top.transform().position().y, 1.5f, 0.03f);
  EXPECT_NEAR(top.transform().position().x, 0.0f, 0.03f);
  EXPECT_NEAR(top.velocity().length(), 0.0f, 0.05f);
}

TEST_F(WorldTest, FreshEngineStartsAFreshWorld) {
  PhysicsWorld& first = PhysicsWorld::install(engine);
  Physics::setLayerCollision(3, 4, false);
  step(3);
  EXPECT_EQ(first.stepCount(), 3);
  // The layer rule set above reaches beyond one engine, so a new scene must put it back to
  // colliding; the step count also starts from zero again, giving 1 and not 4.
  PhysicsScene other;  // a second engine, as the next test would have
  EXPECT_TRUE(Physics::layersCollide(3, 4));
  other.step(1);
  EXPECT_EQ(PhysicsWorld::current().stepCount(), 1);
}

TEST_F(WorldTest, TransformSetByGameCodeTeleportsTheBodyKeepingItsVelocity) {
  RigidBody& body = crate("Crate", {0, 10, 0});
  body.setUseGravity(false);
  body.setVelocity({1, 0, 0});
  step(5);
  body.transform().setPosition({50, 20, 0});
  step(1);
  // One step at 1 m/s adds 0.02 m to the new place; the 0.1 m travelled before the jump must not
  // reappear.
  EXPECT_NEAR(body.transform().position().x, 50.0f + kStep, 1e-3f);
  EXPECT_NEAR(body.transform().position().y, 20.0f, 1e-3f);
  EXPECT_NEAR(body.velocity().x, 1.0f, 1e-4f);
}

TEST_F(WorldTest, FrozenAxesStopMotionAtOnceAndReleaseLater) {
  floor();
  RigidBody& body = crate("Crate", {0, 5, 0});
  step(20);
  body.setConstraints(RigidbodyConstraints::freezeAll);
  float heldAt = body.transform().position().y;
  step(20);
  EXPECT_FLOAT_EQ(body.transform().position().y, heldAt);
  EXPECT_EQ(body.velocity(), Vec3::zero());
  body.setConstraints(RigidbodyConstraints::none);
  step(5);
  EXPECT_LT(body.transform().position().y, heldAt);
}

TEST_F(WorldTest, FreezingRotationKeepsAnOffCentrePushFromTurningTheBody) {
  RigidBody& body = crate("Crate", {0, 10, 0});
  body.setUseGravity(false);
  body.setConstraints(RigidbodyConstraints::freezeRotation);
  step(1);
  // The push lands half a metre beside the centre and would spin a free body about the vertical
  // axis.
  body.addForceAtPosition({0, 0, 10}, {0.5f, 10, 0}, ForceMode::impulse);
  step(10);
  EXPECT_GT(body.velocity().z, 1.0f);
  EXPECT_EQ(body.angularVelocity(), Vec3::zero());
}

TEST_F(WorldTest, CentreOfMassDefaultsToTheCollidersAndCanBeSet) {
  SceneObject& car = object("Car", {0, 10, 0});
  auto& body = car.addComponent<RigidBody>();
  SceneObject& front = object("Front", {0, 10, 2}, &car.transform());
  front.addComponent<BoxCollider>();
  step(1);
  // The root has no collider, so the child's box alone places the centre, 2 m ahead in the body's
  // own space.
  EXPECT_NEAR(body.centerOfMass().z, 2.0f, 1e-4f);
  body.setCenterOfMass({0, -0.5f, 0});
  step(1);
  // Nothing holds the car up, so its centre is compared with where it has fallen to and not with
  // the starting height.
  EXPECT_NEAR(body.worldCenterOfMass().y, car.transform().position().y - 0.5f, 1e-3f);
}

TEST_F(WorldTest, DisabledBodyLeavesItsCollidersStatic) {
  floor();
  RigidBody& body = crate("Crate", {0, 3, 0});
  body.setEnabled(false);
  seconds(1);
  EXPECT_FLOAT_EQ(body.transform().position().y, 3.0f);
  body.setEnabled(true);
  seconds(1);
  EXPECT_LT(body.transform().position().y, 1.0f);
}

}  // namespace
}  // namespace platform::testing
