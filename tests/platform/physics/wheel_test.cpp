/*
 * Builds a four-wheeled car in a bare physics scene, runs it for fixed steps and compares its
 * motion with figures worked out by hand. buildCar assembles a rigid body, a shell collider and
 * four wheel colliders, and hands back plain pointers into the scene, so a Car is usable only
 * while that scene lives. The fixture is itself the scene, which gives a test the stepping calls
 * directly. A typical ground test lets the springs settle, then sets torque, steering or speed and
 * measures over the following steps.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "physics_scene.h"
#include "platform/physics/wheel_collider.h"

namespace platform::testing {
namespace {

// The car of the wheel model's worked numbers: 1200 kg, four 20 kg wheels of 0.35 m.
constexpr float kCarMass = 1200;
constexpr float kWheelRadius = 0.35f;
constexpr float kWheelMass = 20;
constexpr float kHalfTrack = 0.8f;
constexpr float kHalfWheelbase = 1.3f;
constexpr float kWheelbase = 2 * kHalfWheelbase;
// Mount points sit this high above the ground: the wheel centre rests at its radius.
constexpr float kMountHeight = 0.5f;
// Inertia of four wheels felt as extra mass along the road.
constexpr float kEffectiveMass = kCarMass + 4 * 0.5f * kWheelMass;
constexpr float kRestLoad = kCarMass * kGravity / 4;

struct Car {
  RigidBody* body = nullptr;
  std::array<WheelCollider*, 4> wheels{};  // front left, front right, rear left, rear right

  void motor(float torque) {
    for (WheelCollider* w : wheels)
      w->setMotorTorque(torque);
  }
  void brake(float torque) {
    for (WheelCollider* w : wheels)
      w->setBrakeTorque(torque);
  }
  void steer(float degrees) {
    wheels[0]->setSteerAngle(degrees);
    wheels[1]->setSteerAngle(degrees);
  }
  Vec3 position() const { return body->transform().position(); }
  float speed() const { return Vec3::dot(body->velocity(), body->transform().forward()); }
};

Car buildCar(PhysicsScene& scene, Vec3 groundPoint, Quat rotation = Quat::identity()) {
  Car car;
  // The offset is turned with the car, so on a slope the mounts sit 0.5 m off the surface along
  // its normal, not straight up.
  SceneObject& root = scene.object("Car", groundPoint + rotation * Vec3{0, kMountHeight, 0});
  root.transform().setRotation(rotation);
  SceneObject& shell = scene.object("Shell", {}, &root.transform());
  // The shell's underside is 0.5 + 0.4 - 0.25 = 0.65 m above flat ground at rest, so the wheels
  // alone meet the floor or a 0.12 m kerb.
  shell.transform().setLocalPosition({0, 0.4f, 0});
  shell.addComponent<BoxCollider>().setSize({1.8f, 0.5f, 4.2f});
  car.body = &root.addComponent<RigidBody>();
  car.body->setMass(kCarMass);
  car.body->setCenterOfMass({0, 0.1f, 0});
  const Vec3 mounts[4] = {{-kHalfTrack, 0, kHalfWheelbase},
                          {kHalfTrack, 0, kHalfWheelbase},
                          {-kHalfTrack, 0, -kHalfWheelbase},
                          {kHalfTrack, 0, -kHalfWheelbase}};
  for (int i = 0; i < 4; ++i) {
    SceneObject& w = scene.object("Wheel" + std::to_string(i), {}, &root.transform());
    w.transform().setLocalPosition(mounts[i]);
    auto& wheel = w.addComponent<WheelCollider>();
    wheel.radius = kWheelRadius;
    wheel.mass = kWheelMass;
    wheel.forceAppPointDistance = 0.3f;
    car.wheels[static_cast<std::size_t>(i)] = &wheel;
  }
  return car;
}

class WheelTest : public ::testing::Test, public PhysicsScene {
 protected:
  // Acceleration along the car's heading over `s` seconds.
  float acceleration(const Car& car, float s) {
    float before = car.speed();
    seconds(s);
    return (car.speed() - before) / s;
  }
  // Speeds the car up to `speed` by a push, then lets its wheels spin up to it.
  void rollAt(Car& car, float speed) {
    // Only the body gets the velocity; the wheels still stand, and friction brings them round
    // during the half second, taking a little of the car's speed.
    car.body->setVelocity(car.body->transform().forward() * speed);
    seconds(0.5f);
  }
};

TEST_F(WheelTest, ParkedCarSettlesOnItsSpringsAndStaysPut) {
  floor();
  Car car = buildCar(*this, {0, 0, 0});
  seconds(0.5f);
  Vec3 settled = car.position();
  for (WheelCollider* wheel : car.wheels) {
    WheelHit hit;
    ASSERT_TRUE(wheel->getGroundHit(hit));
    EXPECT_NEAR(hit.force, kRestLoad, 0.01f * kRestLoad);
    EXPECT_NEAR(wheel->sprungMass(), kCarMass / 4, 1.0f);
    Vec3 centre;
    Quat turn;
    wheel->getWorldPose(centre, turn);
    // Springs at half travel put the wheel centre 0.5 - 0.15 = 0.35 m up, one radius above the
    // floor.
    EXPECT_NEAR(wheel->transform().position().y - centre.y, 0.15f, 0.002f)
        << "half of the 0.3 m travel";
    EXPECT_NEAR(hit.point.y, 0.0f, 1e-3f);
    EXPECT_EQ(hit.collider->sceneObject().name(), "Floor");
  }
  seconds(10);
  EXPECT_LT(Vec3::distance(car.position(), settled), 0.001f);
}

TEST_F(WheelTest, MotorTorqueWithinGripAcceleratesAsTheTorqueAsks) {
  floor();
  Car car = buildCar(*this, {0, 0, 0});
  seconds(0.5f);
  car.motor(500);
  float a = acceleration(car, 1.0f);
  // Four wheels push with 4 * 500 / 0.35 = 5714 N, and over 1240 kg that gives 4.6 m/s²; the band
  // is 5%.
  EXPECT_NEAR(a, 4 * 500 / kWheelRadius / kEffectiveMass, 0.05f * 4.6f);  // about 4.6 m/s²
  EXPECT_GT(car.wheels[0]->rpm(), 0);
}

TEST_F(WheelTest, MotorTorqueBeyondGripSpinsTheWheelsButNotFasterThanGrip) {
  floor();
  Car car = buildCar(*this, {0, 0, 0});
  seconds(0.5f);
  // Without a grip limit this torque would give 4 * 1200 / 0.35 / 1240 = 11.1 m/s², more than one
  // g, so the tyres must let go.
  car.motor(1200);
  float a = acceleration(car, 1.0f);
  EXPECT_GT(a, 2.0f);
  EXPECT_LE(a, 1.0f * kGravity);
  WheelHit hit;
  ASSERT_TRUE(car.wheels[2]->getGroundHit(hit));
  // Slip is negative when the tread outruns the road, so harder spinning makes the value smaller.
  EXPECT_LT(hit.forwardSlip, -0.4f) << "spinning: slip past the extremum";
}

TEST_F(WheelTest, RpmFollowsTheRoadSpeed) {
  floor();
  Car car = buildCar(*this, {0, 0, 0});
  seconds(0.5f);
  car.motor(500);
  while (car.speed() < 10) {
    step(1);
  }
  car.motor(0);
  step(5);
  float rpmPerMetrePerSecond = 60 / (2 * kPi * kWheelRadius);
  // 60 / (2 * pi * 0.35) is 27.3 rpm for each metre per second, which confirms the 273 that scales
  // the tolerance below.
  EXPECT_NEAR(10 * rpmPerMetrePerSecond, 273, 0.5f);
  for (WheelCollider* wheel : car.wheels) {
    EXPECT_NEAR(wheel->rpm(), car.speed() * rpmPerMetrePerSecond, 0.01f * 273);
  }
}

TEST_F(WheelTest, HardBrakeLocksAtOnceWithoutTurningTheWheelsBackAndStops) {
  floor();
  Car car = buildCar(*this, {0, 0, 0});
  seconds(0.5f);
  rollAt(car, 10);
  float v = car.speed();
  float start = car.position().z;
  // A torque this large would carry a wheel far past zero in one step if it were simply
  // integrated, hence the checks for exactly 0 and for no negative rpm.
  car.brake(300000);
  step(1);
  for (WheelCollider* wheel : car.wheels) {
    EXPECT_EQ(wheel->rpm(), 0) << "locked in the first step";
  }
  for (int i = 0; i < 250; ++i) {
    step(1);
    for (WheelCollider* wheel : car.wheels) {
      ASSERT_GE(wheel->rpm(), 0) << "the brake never turns a wheel backwards";
    }
  }
  float distance = car.position().z - start;
  float slidingGrip = car.wheels[0]->forwardFriction.asymptoteValue;
  // Stopping distance is v² / (2 * friction * g). The sliding friction gives the longest stop,
  // with 2% to spare, and a friction of 1 the shortest, about 5 m from 10 m/s.
  EXPECT_LE(distance, 1.02f * v * v / (2 * slidingGrip * kGravity));
  EXPECT_GE(distance, v * v / (2 * 1.0f * kGravity));
  for (int i = 0; i < 100; ++i) {
    step(1);
    ASSERT_LT(car.body->velocity().length(), 0.01f);
  }
}

TEST_F(WheelTest, BrakedCarHoldsOnATenDegreeSlope) {
  Quat slope = Quat::euler(-10, 0, 0);  // the road climbs towards +z
  BoxCollider& ground = box("Slope", {0, 0, 0}, {40, 1, 80});
  ground.transform().setRotation(slope);
  Vec3 surface = slope * Vec3{0, 0.5f, 0};
  Car car = buildCar(*this, surface, slope);
  car.brake(300000);
  seconds(2);  // the springs settle to the slope's share of the load
  Vec3 held = car.position();
  seconds(5);
  EXPECT_LT(Vec3::distance(car.position(), held), 0.01f);
  EXPECT_LT(car.body->velocity().length(), 0.01f);
}

TEST_F(WheelTest, LightBrakeOnTheRearWheelsSlowsTheCarAsTheTorqueAsks) {
  floor();
  Car car = buildCar(*this, {0, 0, 0});
  seconds(0.5f);
  rollAt(car, 5);
  car.wheels[2]->setBrakeTorque(300);
  car.wheels[3]->setBrakeTorque(300);
  float a = acceleration(car, 1.0f);
  // Two wheels brake with 2 * 300 / 0.35 = 1714 N on 1240 kg, about 1.38 m/s², so the car is still
  // rolling when the second ends.
  EXPECT_NEAR(-a, 2 * 300 / kWheelRadius / kEffectiveMass, 0.05f * 1.38f);  // about 1.38 m/s²
}

TEST_F(WheelTest, FixedSteerAtWalkingPaceTurnsOnTheCircleOfTheWheelbase) {
  floor();
  Car car = buildCar(*this, {0, 0, 0});
  seconds(0.5f);
  constexpr float kSteer = 20;
  car.steer(kSteer);
  rollAt(car, 1.5f);
  Vec3 a = car.position();
  seconds(2);
  Vec3 b = car.position();
  seconds(2);
  Vec3 c = car.position();
  // The circle through three points of the path, in the ground plane.
  auto flat = [](Vec3 v) { return Vec2{v.x, v.z}; };
  Vec2 p = flat(a), q = flat(b), r = flat(c);
  float ab = Vec2::distance(p, q), bc = Vec2::distance(q, r), ca = Vec2::distance(r, p);
  float area2 = std::fabs((q.x - p.x) * (r.y - p.y) - (q.y - p.y) * (r.x - p.x));
  // The circumradius is abc / (4 * area), and area2 is already twice the area.
  float radius = ab * bc * ca / (2 * area2);
  // 2.6 / sin(20°) = 7.6 m is the circle of the front wheels; the middle of the car runs nearer
  // 7.3 m, which the 10% band covers.
  EXPECT_NEAR(radius, kWheelbase / std::sin(kSteer * kDegToRad), 0.1f * 7.6f);
  EXPECT_GT(c.x, a.x) << "a positive steer angle turns right";
}

TEST_F(WheelTest, SphereSweepClimbsAKerb) {
  floor();
  constexpr float kKerb = 0.12f;
  box("Kerb", {0, kKerb / 2, 30}, {20, kKerb, 40});  // its edge at z = 10
  Car car = buildCar(*this, {0, 0, 0});
  seconds(0.5f);
  car.body->setVelocity({0, 0, 2});
  // At about 2 m/s the 16 m take some 8 s, inside the limit of 500 steps or 10 s; by then the rear
  // axle, 1.3 m behind, is also past the edge at 10.
  for (int i = 0; i < 500 && car.position().z < 16; ++i) {
    car.motor(car.speed() < 2 ? 300.0f : 0.0f);
    step(1);
  }
  EXPECT_GT(car.position().z, 16.0f) << "stuck at the kerb";
  EXPECT_NEAR(car.position().y, kMountHeight + kKerb, 0.03f);
}

TEST_F(WheelTest, AirborneWheelHangsAndReportsNoGround) {
  Car car = buildCar(*this, {0, 50, 0});
  step(5);
  WheelHit hit;
  EXPECT_FALSE(car.wheels[0]->isGrounded());
  EXPECT_FALSE(car.wheels[0]->getGroundHit(hit));
  Vec3 centre;
  Quat turn;
  car.wheels[0]->getWorldPose(centre, turn);
  EXPECT_NEAR(car.wheels[0]->transform().position().y - centre.y, 0.3f, 1e-3f);
}

// A driven scene: accelerate, steer, brake, run out; returns the final pose.
std::pair<Vec3, Quat> drive() {
  PhysicsScene scene;
  scene.floor();
  scene.box("Kerb", {3, 0.06f, 12}, {4, 0.12f, 4});
  Car car = buildCar(scene, {0, 0, 0});
  car.motor(800);
  car.steer(8);
  scene.seconds(2);
  car.motor(0);
  car.steer(-15);
  car.brake(2000);
  scene.seconds(2);
  car.brake(300000);
  scene.seconds(2);
  // Copies of the pose leave here; the scene and the objects the car points to are destroyed on
  // return.
  return {car.position(), car.body->transform().rotation()};
}

TEST(WheelDeterminismTest, TwoRunsOfOneDrivenSceneEndInTheSamePose) {
  auto first = drive();
  auto second = drive();
  EXPECT_EQ(first.first, second.first);
  EXPECT_EQ(first.second, second.second);
}

}  // namespace
}  // namespace platform::testing
