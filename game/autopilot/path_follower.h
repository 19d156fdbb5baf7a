#pragma once

// Drives a planned path with the player's buttons: the accelerator and brake pedals, the
// reverse button and the left and right steering buttons. Steering follows the path by pure
// pursuit: the front wheels are aimed along the arc from the rear axle through a point a little
// ahead on the path, and the buttons are held or let go to bring the wheels to that angle.
// Speed is kept to a walking pace by pressing and releasing the pedals. At each change of
// direction the car stops, the gear is changed, and the next leg starts.

#include <vector>

#include "game/autopilot/car_shape.h"
#include "game/autopilot/planner.h"

namespace game::autopilot {

// What the driver sees of the car.
struct CarState {
  Pose pose;                 // the rear axle
  float speed = 0;           // metres per second along the way the car faces (negative backing)
  float steerDegrees = 0;    // the front wheels' angle, positive to the right
  bool reverseGear = false;  // the gear lever stands in reverse
};

// The buttons the driver wants held.
struct Controls {
  bool accelerate = false;
  bool brake = false;
  bool left = false;
  bool right = false;
  bool reverseGear = false;
};

struct FollowerSettings {
  float cruiseSpeed = 12 / 3.6f;  // metres per second: a human pace, 12 km/h
  float turningSpeed = 4 / 3.6f;  // on a tight turn
  float reverseSpeed = 5 / 3.6f;  // backing
  float nearSpeed = 4 / 3.6f;     // where the way passes close to an obstacle
  float nearClearance = 0.7f;     // closer than this is "close"
};

class PathFollower {
 public:
  // Slowing down for a stop, metres per second per second.
  static constexpr float kBraking = 1.5f;
  static constexpr float kStopped = 0.05f;
  // A leg ends this close to its end point, or once passed it.
  static constexpr float kArrived = 0.08f;
  // Pedal bands round the wanted speed.
  static constexpr float kSpeedBand = 0.15f;
  // Pure pursuit's look-ahead, growing with speed.
  static constexpr float kLookAheadLeast = 0.5f;
  static constexpr float kLookAheadPerSpeed = 0.4f;
  // A turn tighter than this share of the tightest is driven at the turning speed.
  static constexpr float kTightTurn = 0.4f;
  // Before moving off, the wheels are first turned to within this of the wanted angle.
  static constexpr float kSteerBeforeMoving = 8;
  static constexpr float kMovingOff = 0.3f;
  // The car stops at once if it would come closer than this to a blocked cell within the
  // look-out time at its speed and steering.
  static constexpr float kDanger = -0.02f;
  static constexpr float kLookOutSeconds = 0.3f;
  // Pressing the accelerator this long without moving means the car is stuck.
  static constexpr float kStuckSeconds = 1.5f;
  // The wheels are "there" this close to the wanted angle.
  static constexpr float kSteerTolerance = 1.5f;
  // Off the path by more than this, the plan is given up and made again.
  static constexpr float kLostDistance = 0.7f;
  // The last leg runs on at a crawl past its end, since the spot may be a little further.
  static constexpr float kCrawl = 0.6f;
  static constexpr float kOverrun = 1.5f;

  PathFollower(Plan plan, const Planner& planner, const CarShape& car,
               FollowerSettings settings = {});

  // The buttons for this frame. `holdAt`: a distance along the path the car must not pass
  // (a shut barrier ahead), or a negative number for none.
  // `hurry`: crossing a barrier's place while it is open, at the cruising speed throughout.
  Controls drive(const CarState& car, float holdAt, float frameSeconds, bool hurry = false);

  bool finished() const { return finished_; }
  bool lost() const { return lost_; }
  // It stopped short of an obstacle it was about to touch.
  bool stoppedShort() const { return stoppedShort_; }
  const Plan& plan() const { return plan_; }
  // How far along the path the car has come.
  float distanceAlong() const;
  float offPath() const { return offPath_; }
  // The planned point nearest the car.
  const PathPoint& plannedHere() const { return plan_.points[nearest_]; }

 private:
  struct Leg {
    std::size_t begin;
    std::size_t end;  // one past the last point
    int gear;
  };
  void locate(const CarState& car);
  float wantedSpeed(float holdAt, bool hurry) const;
  float steerAngle(const CarState& car) const;
  void pressPedals(const CarState& car, float wanted, Controls& controls) const;
  static void pressSteering(float current, float wanted, Controls& controls);

  bool aboutToTouch(const CarState& car) const;

  Plan plan_;
  const Planner& planner_;
  CarShape car_;
  FollowerSettings settings_;
  std::vector<Leg> legs_;
  std::size_t leg_ = 0;
  std::size_t nearest_ = 0;
  float offPath_ = 0;
  bool finished_ = false;
  bool lost_ = false;
  bool stoppedShort_ = false;
  float stuckFor_ = 0;
  float tightestCurvature_ = 0;
};

}  // namespace game::autopilot
