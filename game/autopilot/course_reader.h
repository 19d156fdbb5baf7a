#pragma once

// Reads the course of the loaded level as a player sees it: every solid box of the scene and
// the parking trigger, the car's own size, and where the moving barriers stand now.

#include <string>
#include <vector>

#include "game/autopilot/car_shape.h"
#include "game/autopilot/course.h"
#include "platform/core/object.h"
#include "platform/core/transform.h"

namespace platform {
class Engine;
}

namespace game {
class CarController;
}

namespace game::autopilot {

// A moving barrier as the driver watches it: how far an arm is raised, or how high a block
// stands out of the ground.
struct GateView {
  platform::Ref<platform::Transform> body;
  GateKind kind = GateKind::arm;
  platform::Quat shutRotation;  // the arm's rotation when it was first seen, still shut
  float halfHeight = 0;         // a block's half height
  float lowestTop = 0;          // the lowest a block's top was seen: it is down there

  // The arm is up, or the block down, so a car may pass.
  bool open() const;
  // How far from open: the degrees an arm still has to rise, the metres a block still has to
  // sink; 0 when open.
  float shutness() const;
  // An arm raised by this many degrees or more lets a car through.
  static constexpr float kOpenArmDegrees = 85;
  // A block whose top is this close to the lowest seen lies flush with the road.
  static constexpr float kFlushBlock = 0.01f;
  void watch();  // called every frame, so a block's lowest point is known
};

struct CourseView {
  Course course;
  std::vector<GateView> gates;  // one for each of course.gates
};

// False, with one line in `error`, when the scene has no parking spot.
bool readCourse(const platform::Engine& engine, const CarController& car, CourseView& view,
                std::string& error);

// The car's outline from its colliders, its wheelbase from its wheels, and its steering lock.
CarShape readCarShape(const CarController& car);
// Where the car's rear axle stands and which way it faces.
Pose carPose(const CarController& car, const CarShape& shape);

}  // namespace game::autopilot
