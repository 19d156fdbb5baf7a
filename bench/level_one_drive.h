#pragma once

// A player driving circles on level 1's lot for as long as a benchmark runs: the turn buttons
// and the accelerator of the level controller, pressed each frame the way a thumb would to keep
// the car on a circle beside the start, clear of the cones' lane, the spot and the lot's edges.
// It also says when the drive is no longer what a benchmark of driving claims to time.

#include <algorithm>
#include <cmath>
#include <string>

#include "game/level/general.h"
#include "game/vehicle/car_controller.h"
#include "platform/core/math.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/wheel_collider.h"

namespace bench {

class LevelOneDrive {
 public:
  // Level 1's lot: a 40×40 slab centred on (0, 8), its top at height 0. The cones line x = ±2.4
  // from z = 1 to the spot at z = 11.75; the car starts at (0, -2) facing +z.
  static constexpr float kLotCentreZ = 8;
  static constexpr float kLotHalfSize = 20;
  static constexpr float kLowestOnLot = -0.5f;

  // The circle: to the right of the start, behind the cones. The car settles on it about half a
  // metre inside, driving x 4.5 to 14.5 and z -9 to 1: nearly 4 m from the nearest cone (2.4, 1)
  // and 3 m from the back edge.
  static constexpr float kCircleCentreX = 9.5f;
  static constexpr float kCircleCentreZ = -4;
  static constexpr float kCircleRadius = 5.5f;
  // How far ahead on the circle the car aims, and the wheel base that turns a curve into a
  // front-wheel angle (the Vantor at full lock turns on about 4.4 m, slip and all).
  static constexpr float kLookAhead = 3;
  static constexpr float kWheelBase = 3.7f;

  // A gentle cruise, well under the Vantor's 7 m/s cap, so the turn holds without sliding; the
  // motor runs on after the pedal is let go, so the car swings up to about twice this.
  static constexpr float kCruiseSpeed = 2.5f;
  // Slower than this at the end and the car counts as stopped, not driving.
  static constexpr float kLeastDrivingSpeed = 1;

  // The car turns too wide to meet the circle from the start without touching a cone, so it
  // first backs up straight, braking from here.
  static constexpr float kBackingTapSpeed = 1;
  static constexpr float kBrakeFromZ = -4;

  // Slower than this the car has stopped at the end of backing up and may go forward.
  static constexpr float kStoppedSpeed = 0.2f;

  // Time to back up, reach the circle from the start and settle on it before anything is timed.
  static constexpr int kFramesToSettle = 8 * 60;

  // Switches the level to the turn buttons (the wheel method ignores them), as a player does
  // with the controls switch.
  explicit LevelOneDrive(game::General& level) : level_(level) {
    level_.ControllerChangeButtons();
    level_.ReverseButton();
  }

  // Once a frame: the pedal and turn buttons for where the car is now.
  void press() {
    game::CarController* car = level_.thisCarController.get();
    if (!car || !car->thisrb || !car->frontWheel) {
      return;
    }
    if (backingUp_) {
      backUp(*car);
      return;
    }
    level_.ToogleAccelerate(flatSpeed(*car) < kCruiseSpeed);
    // The buttons turn the wheels at a fixed rate, so holding one or the other keeps them
    // within a step of the angle the circle asks for.
    bool right = car->frontWheel->steerAngle() < wantedSteerAngle(*car);
    level_.ToogleRight(right);
    level_.Toogleft(!right);
  }

  // Why the car is not driving on the lot of a running level, or empty while it is.
  std::string fault() const {
    if (game::General::levelComplete.get() || game::General::gameOver.get() ||
        level_.levelEnd() != game::LevelEnd::none) {
      return "level 1 ended while the car was meant to be driving";
    }
    if (level_.CurrentStars < game::General::kStartingStars) {
      return "the car hit a cone on level 1";
    }
    game::CarController* car = level_.thisCarController.get();
    if (!car || !car->thisrb) {
      return "level 1 has no car";
    }
    platform::Vec3 at = car->transform().position();
    if (std::abs(at.x) > kLotHalfSize || std::abs(at.z - kLotCentreZ) > kLotHalfSize ||
        at.y < kLowestOnLot) {
      return "the car left level 1's lot, now at (" + std::to_string(at.x) + ", " +
             std::to_string(at.y) + ", " + std::to_string(at.z) + ")";
    }
    if (flatSpeed(*car) < kLeastDrivingSpeed) {
      return "the car stopped on level 1's lot";
    }
    return {};
  }

 private:
  // A tap on the pedal: the Vantor's motor runs on for a moment after it is let go, which is
  // all the backing up this needs. The brake then stops the car before the gear goes forward.
  void backUp(const game::CarController& car) {
    float speed = flatSpeed(car);
    if (!tapped_) {
      tapped_ = speed >= kBackingTapSpeed;
      level_.ToogleAccelerate(!tapped_);
      return;
    }
    level_.ToogleAccelerate(false);
    level_.ToogleBrake(car.transform().position().z < kBrakeFromZ);
    if (speed > kStoppedSpeed || !level_.Brake) {
      return;
    }
    level_.ToogleBrake(false);
    level_.ReverseButton();
    backingUp_ = false;
  }

  static float flatSpeed(const game::CarController& car) {
    platform::Vec3 velocity = car.thisrb->velocity();
    return std::hypot(velocity.x, velocity.z);
  }

  // Pure pursuit of a point a little ahead on the circle, going round the way the car first
  // meets it from the start (turning right): the front-wheel angle that curves the car
  // through that point.
  static float wantedSteerAngle(const game::CarController& car) {
    platform::Vec3 at = car.transform().position();
    float around = std::atan2(at.z - kCircleCentreZ, at.x - kCircleCentreX);
    float ahead = around - kLookAhead / kCircleRadius;
    platform::Vec3 toTarget{kCircleCentreX + kCircleRadius * std::cos(ahead) - at.x, 0,
                            kCircleCentreZ + kCircleRadius * std::sin(ahead) - at.z};
    float distance = std::max(toTarget.length(), kLookAhead);
    float sideways = platform::Vec3::dot(toTarget, car.transform().right()) / distance;
    float curvature = 2 * sideways / distance;
    float degrees = std::atan(curvature * kWheelBase) * platform::kRadToDeg;
    return std::clamp(degrees, -game::CarController::kMaxSteerAngle,
                      game::CarController::kMaxSteerAngle);
  }

  game::General& level_;
  bool backingUp_ = true;
  bool tapped_ = false;
};

}  // namespace bench
