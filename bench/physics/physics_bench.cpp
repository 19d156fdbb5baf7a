// One physics step of a course of 300 static colliders with cars on four wheel colliders,
// plus the queries a car's sensors make each step (4 ray casts, 1 box overlap), side by side
// with the same world driven by Bullet's own raycast vehicle instead of our wheel colliders.

#include <BulletDynamics/Vehicle/btRaycastVehicle.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/bullet_world.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/sphere_collider.h"
#include "platform/physics/wheel_collider.h"

namespace platform {
namespace {

// Times a fixed physics step plus one car's sensor queries over the same seeded course, with the
// cars on WheelCollider wheels or on Bullet's btRaycastVehicle. A run builds a Course, whose
// constructor also warms it up, and then times Course::step alone. stepCourse files the run's
// median in a shared map under wheel kind and car count. Once the benchmarks have finished, main
// pairs the entries by car count and prints their ratio.
constexpr int kStaticColliders = 300;
constexpr float kCourseHalfSize = 200;
constexpr float kOpenHalfSize = 110;  // cars drive here, obstacles stand beyond
constexpr float kCarSpacing = 40;
constexpr float kCarMass = 1200;
constexpr float kWheelRadius = 0.35f;
constexpr float kHalfTrack = 0.8f;
constexpr float kHalfWheelbase = 1.3f;
constexpr float kMountHeight = 0.5f;
constexpr float kMotorTorque = 250;
constexpr float kSteer = 15;
constexpr int kWarmUpSteps = 100;

enum class Wheels { ours, bulletVehicle };

// Needs at least one car, because step() casts its rays from the first. Wheels are either
// WheelCollider components on the car objects or btRaycastVehicles held here, so one of the two
// lists stays empty.
struct Course {
  Engine engine;
  PhysicsWorld* world = nullptr;
  std::vector<RigidBody*> cars;
  std::vector<WheelCollider*> wheels;
  std::vector<std::unique_ptr<btRaycastVehicle>> vehicles;
  std::unique_ptr<btVehicleRaycaster> raycaster;
  btRaycastVehicle::btVehicleTuning tuning;
  std::vector<Collider*> overlaps;

  Course(int carCount, Wheels kind) {
    world = &PhysicsWorld::install(engine);
    auto& floor = engine.createObject("Floor").addComponent<BoxCollider>();
    floor.setSize({2 * kCourseHalfSize, 1, 2 * kCourseHalfSize});
    // Half the slab's height of 1, so its top lies at height 0.
    floor.transform().setPosition({0, -0.5f, 0});
    buildObstacles();
    for (int i = 0; i < carCount; ++i) {
      // Five cars to a row, 40 apart: car 0 stands at (-80, -80) and car 19 at (80, 40), all
      // inside the open middle.
      Vec3 at{(i % 5 - 2) * kCarSpacing, 0, (i / 5 - 2) * kCarSpacing};
      addCar(at, kind);
    }
    // Room made up front, so that filling the list need not allocate in a timed step.
    overlaps.reserve(64);
    if (kind == Wheels::bulletVehicle) {
      world->fixedStep(kFixedStepSeconds);  // the bodies reach Bullet
      addVehicles();
    }
    // Untimed steps that let the cars drop onto their suspension and start rolling before anything
    // is measured.
    for (int i = 0; i < kWarmUpSteps; ++i) {
      step();
    }
  }

  void buildObstacles() {
    // A repeatable scatter of boxes, capsules and spheres around the open middle.
    unsigned seed = 12345;
    // A linear congruential generator that relies on unsigned wrap-around; the middle 16 bits
    // become a float from 0 to 1 inclusive. The fixed seed gives both wheel kinds the same
    // obstacles.
    auto next = [&seed]() {
      seed = seed * 1103515245u + 12345u;
      return static_cast<float>((seed >> 8) & 0xffff) / 65535.0f;
    };
    int made = 0;
    while (made < kStaticColliders) {
      // Braces evaluate left to right, so x is always drawn before z. Adding or reordering a draw
      // moves every later obstacle and makes new timings incomparable with old ones.
      Vec3 at{(next() * 2 - 1) * kCourseHalfSize, 0.5f, (next() * 2 - 1) * kCourseHalfSize};
      // Redraws only when both coordinates are inside the middle: (100, -90) is rejected, (150,
      // 20) stays. A rejected point does not count towards the 300.
      if (std::max(std::fabs(at.x), std::fabs(at.z)) < kOpenHalfSize) {
        continue;
      }
      SceneObject& o = engine.createObject("Obstacle" + std::to_string(made));
      o.transform().setPosition(at);
      o.transform().setEulerAngles({0, next() * 360, 0});
      // One of the two layers in the query mask of step(); the car roots go on layer 10, outside
      // it.
      o.setLayer(9);
      switch (made % 3) {
        case 0:
          o.addComponent<BoxCollider>().setSize({1 + next() * 3, 1, 1 + next() * 3});
          break;
        case 1:
          o.addComponent<CapsuleCollider>();
          break;
        default:
          o.addComponent<SphereCollider>();
          break;
      }
      ++made;
    }
  }

  void addCar(Vec3 at, Wheels kind) {
    SceneObject& root = engine.createObject("Car");
    root.transform().setPosition(at + Vec3{0, kMountHeight, 0});
    SceneObject& shell = engine.createObject("Shell", &root.transform());
    shell.transform().setLocalPosition({0, 0.4f, 0});
    shell.addComponent<BoxCollider>().setSize({1.8f, 0.5f, 4.2f});
    auto& body = root.addComponent<RigidBody>();
    body.setMass(kCarMass);
    body.setCenterOfMass({0, 0.1f, 0});
    root.setLayer(10);
    cars.push_back(&body);
    if (kind != Wheels::ours) {
      return;
    }
    // Wheels run front left, front right, rear left, rear right: odd indices are on the right, the
    // first two in front. All four are driven and the front pair steers. addVehicles() keeps the
    // same order.
    for (int i = 0; i < 4; ++i) {
      SceneObject& w = engine.createObject("Wheel", &root.transform());
      w.transform().setLocalPosition(
          {i % 2 ? kHalfTrack : -kHalfTrack, 0, i < 2 ? kHalfWheelbase : -kHalfWheelbase});
      auto& wheel = w.addComponent<WheelCollider>();
      wheel.radius = kWheelRadius;
      wheel.forceAppPointDistance = 0.3f;
      wheel.setMotorTorque(kMotorTorque);
      if (i < 2) {
        wheel.setSteerAngle(kSteer);
      }
      wheels.push_back(&wheel);
    }
  }

  void addVehicles() {
    btDiscreteDynamicsWorld& bullet = *world->state().world;
    raycaster = std::make_unique<btDefaultVehicleRaycaster>(&bullet);
    tuning.m_suspensionStiffness = 29;
    tuning.m_suspensionCompression = 4.4f;
    tuning.m_suspensionDamping = 2.3f;
    tuning.m_maxSuspensionTravelCm = 30;
    tuning.m_frictionSlip = 1;
    for (RigidBody* car : cars) {
      btRigidBody* chassis = bulletBody(*car);
      // Bullet would otherwise put a slow chassis to sleep, and the step would then time less
      // work.
      chassis->setActivationState(DISABLE_DEACTIVATION);
      auto vehicle = std::make_unique<btRaycastVehicle>(tuning, chassis, raycaster.get());
      // Axis indices for right, up and forward: x, y and z.
      vehicle->setCoordinateSystem(0, 1, 2);
      for (int i = 0; i < 4; ++i) {
        // Wheel points are in the chassis (centre of mass) frame.
        btVector3 point(i % 2 ? kHalfTrack : -kHalfTrack, -0.1f,
                        i < 2 ? kHalfWheelbase : -kHalfWheelbase);
        vehicle->addWheel(point, btVector3(0, -1, 0), btVector3(-1, 0, 0), 0.3f, kWheelRadius,
                          tuning, i < 2);
      }
      for (int i = 0; i < 4; ++i) {
        // Bullet takes a force at the tyre, not a torque: 250 / 0.35 is about 714 per wheel. Force
        // and steering are set once and hold for all later steps.
        vehicle->applyEngineForce(kMotorTorque / kWheelRadius, i);
        if (i < 2) {
          vehicle->setSteeringValue(-kSteer * kDegToRad, i);
        }
      }
      // The world keeps only a raw pointer; the vehicles list owns the object.
      bullet.addVehicle(vehicle.get());
      vehicles.push_back(std::move(vehicle));
    }
  }

  // Vehicles are declared after the engine and so destroyed before it; unregistering them first
  // leaves the Bullet world no dangling pointers.
  ~Course() {
    if (!vehicles.empty()) {
      for (auto& vehicle : vehicles) {
        world->state().world->removeVehicle(vehicle.get());
      }
    }
  }

  // One step and the sensor queries of the first car.
  void step() {
    world->fixedStep(kFixedStepSeconds);
    const Transform& car = cars.front()->transform();
    Vec3 from = car.position() + Vec3{0, 0.5f, 0};
    RaycastHit hit;
    const Vec3 directions[4] = {car.forward(), -car.forward(), car.right(), -car.right()};
    for (Vec3 direction : directions) {
      // Keeps the compiler from dropping a cast whose result nobody reads.
      benchmark::DoNotOptimize(Physics::raycast(from, direction, hit, kUnlimitedDistance,
                                                (1 << 9) | (1 << 12), QueryTriggers::ignore));
    }
    Physics::overlapBox(car.position() - car.forward() * 3, {1.5f, 0.5f, 1.5f}, car.rotation(),
                        overlaps, (1 << 9) | (1 << 12), QueryTriggers::ignore);
  }
};

std::map<std::string, double>& medians() {
  static std::map<std::string, double> figures;
  return figures;
}

// The library may call this several times while it settles on an iteration count. Each call builds
// a fresh course and overwrites the figure, so the last run's median remains.
void stepCourse(benchmark::State& state, Wheels kind, const std::string& name) {
  int carCount = static_cast<int>(state.range(0));
  auto course = std::make_unique<Course>(carCount, kind);
  std::vector<double> micros;
  micros.reserve(1 << 16);
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    course->step();
    auto end = std::chrono::steady_clock::now();
    micros.push_back(std::chrono::duration<double, std::micro>(end - start).count());
  }
  std::sort(micros.begin(), micros.end());
  // The upper middle for an even count: of 4 samples, the third smallest. Unlike a mean, it is
  // hardly moved by a few steps the system interrupted.
  double median = micros.empty() ? 0 : micros[micros.size() / 2];
  state.counters["median_us"] = median;
  medians()[name + "/" + std::to_string(carCount)] = median;
}

void ourWheelColliders(benchmark::State& state) {
  stepCourse(state, Wheels::ours, "ours");
}
void bulletRaycastVehicle(benchmark::State& state) {
  stepCourse(state, Wheels::bulletVehicle, "bullet");
}

BENCHMARK(ourWheelColliders)->Arg(1)->Arg(20)->Unit(benchmark::kMicrosecond);
BENCHMARK(bulletRaycastVehicle)->Arg(1)->Arg(20)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace platform

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  auto& figures = platform::medians();
  // These counts must match the Arg values registered above, since they form the map keys, such as
  // "ours/20".
  for (int cars : {1, 20}) {
    std::string key = "/" + std::to_string(cars);
    // A command-line filter can leave out either side, and then the pair is skipped. Testing with
    // count() first keeps operator[] from inserting zeros, and the last test avoids dividing by
    // zero.
    if (figures.count("ours" + key) && figures.count("bullet" + key) &&
        figures["bullet" + key] > 0) {
      std::printf(
          "%2d car(s): our wheel colliders %.1f us per step, Bullet's raycast vehicle %.1f us, "
          "ratio %.2f\n",
          cars, figures["ours" + key], figures["bullet" + key],
          figures["ours" + key] / figures["bullet" + key]);
    }
  }
  return 0;
}
