#include "game/autopilot/path_follower.h"

#include <algorithm>
#include <cmath>

namespace game::autopilot {
namespace {

using platform::Vec2;

}  // namespace

PathFollower::PathFollower(Plan plan, const Planner& planner, const CarShape& car,
                           FollowerSettings settings)
    : plan_(std::move(plan)), planner_(planner), car_(car), settings_(settings) {
  std::size_t begin = 0;
  for (std::size_t i = 1; i <= plan_.points.size(); ++i) {
    if (i == plan_.points.size() || plan_.points[i].gear != plan_.points[begin].gear) {
      legs_.push_back({begin, i, plan_.points[begin].gear});
      begin = i;
    }
  }
  finished_ = plan_.points.empty();
  for (const PathPoint& p : plan_.points) {
    tightestCurvature_ = std::max(tightestCurvature_, std::fabs(p.curvature));
  }
}

float PathFollower::distanceAlong() const {
  return plan_.points.empty() ? 0 : plan_.points[nearest_].distance;
}

void PathFollower::locate(const CarState& car) {
  const Leg& leg = legs_[leg_];
  nearest_ = std::clamp(nearest_, leg.begin, leg.end - 1);
  // The car moves on, never back along its leg: search forward from where it was.
  constexpr std::size_t kWindow = 40;
  float best = 1e9f;
  std::size_t bestAt = nearest_;
  for (std::size_t i = nearest_; i < std::min(leg.end, nearest_ + kWindow); ++i) {
    float d = Vec2::distance(plan_.points[i].pose.position(), car.pose.position());
    if (d < best) {
      best = d;
      bestAt = i;
    }
  }
  nearest_ = bestAt;
  offPath_ = best;
}

float PathFollower::wantedSpeed(float holdAt, bool hurry) const {
  const Leg& leg = legs_[leg_];
  bool lastLeg = leg_ + 1 == legs_.size();
  float here = plan_.points[nearest_].distance;
  float legEnd = plan_.points[leg.end - 1].distance;
  float speed = leg.gear < 0 ? settings_.reverseSpeed : settings_.cruiseSpeed;
  // Slow for the tight turns ahead, in time to have slowed on reaching them.
  float turning = std::min(speed, settings_.turningSpeed);
  if (hurry) {
    speed = settings_.cruiseSpeed;
  }
  for (std::size_t i = nearest_; i < leg.end && !hurry; ++i) {
    const PathPoint& p = plan_.points[i];
    float ahead = p.distance - here;
    if (speed * speed - turning * turning < 2 * kBraking * ahead) {
      break;
    }
    if (std::fabs(p.curvature) > kTightTurn * tightestCurvature_) {
      speed = std::min(speed, std::sqrt(turning * turning + 2 * kBraking * ahead));
    }
    if (p.clearance < settings_.nearClearance) {
      float near = settings_.nearSpeed;
      speed = std::min(speed, std::sqrt(near * near + 2 * kBraking * ahead));
    }
  }
  // Stop at the end of every leg but the last, and wherever the way is held.
  float stopAt = lastLeg ? legEnd + kOverrun : legEnd;
  if (holdAt >= 0 && holdAt < stopAt) {
    stopAt = holdAt;
  }
  float left = std::max(0.0f, stopAt - here);
  speed = std::min(speed, std::sqrt(2 * kBraking * left));
  if (lastLeg && here >= legEnd - kArrived) {
    speed = kCrawl;
  }
  if (left <= kArrived) {
    speed = 0;
  }
  return speed;
}

float PathFollower::steerAngle(const CarState& car) const {
  const Leg& leg = legs_[leg_];
  float look = kLookAheadLeast + kLookAheadPerSpeed * std::fabs(car.speed);
  float target = plan_.points[nearest_].distance + look;
  Vec2 aim;
  const PathPoint& last = plan_.points[leg.end - 1];
  if (target <= last.distance) {
    std::size_t i = nearest_;
    while (i + 1 < leg.end && plan_.points[i].distance < target) {
      ++i;
    }
    aim = plan_.points[i].pose.position();
  } else {
    // Past the leg's end, aim along its final heading so the car straightens as it stops.
    float beyond = (target - last.distance) * static_cast<float>(leg.gear);
    aim = last.pose.point(beyond, 0);
  }
  // Backing, the car is steered as if it faced backwards and its curvature turns over.
  float facing = car.pose.heading + (leg.gear < 0 ? platform::kPi : 0.0f);
  Vec2 to = aim - car.pose.position();
  float ahead = to.x * std::cos(facing) + to.y * std::sin(facing);
  float left = -to.x * std::sin(facing) + to.y * std::cos(facing);
  float distanceSquared = std::max(ahead * ahead + left * left, 1e-4f);
  float curvature = 2 * left / distanceSquared * static_cast<float>(leg.gear);
  float degrees = std::atan(curvature * car_.wheelbase) * platform::kRadToDeg;
  // The game turns the wheels right for a positive angle; the plan's curvature is positive left.
  return std::clamp(-degrees, -car_.steeringLockDegrees, car_.steeringLockDegrees);
}

void PathFollower::pressPedals(const CarState& car, float wanted, Controls& controls) const {
  float speed = car.speed * static_cast<float>(legs_[leg_].gear);
  if (wanted <= 0) {
    controls.brake = true;
    return;
  }
  if (speed < wanted - kSpeedBand) {
    controls.accelerate = true;
  } else if (speed > wanted + kSpeedBand) {
    controls.brake = true;
  }
}

void PathFollower::pressSteering(float current, float wanted, Controls& controls) {
  // Letting go brings the wheels back faster than the other button turns them over, so the
  // wheels pass through straight by letting go.
  bool crossing = current * wanted < 0 && std::fabs(current) > kSteerTolerance;
  if (crossing) {
    return;
  }
  if (wanted > current + kSteerTolerance) {
    controls.right = true;
  } else if (wanted < current - kSteerTolerance) {
    controls.left = true;
  } else if (std::fabs(wanted) > kSteerTolerance) {
    // Hold the angle: keep the button on the wanted side while short of it.
    if (wanted > 0 && current < wanted) {
      controls.right = true;
    } else if (wanted < 0 && current > wanted) {
      controls.left = true;
    }
  }
}

bool PathFollower::aboutToTouch(const CarState& car) const {
  float travel = std::fabs(car.speed) * kLookOutSeconds;
  if (travel < kArrived) {
    return false;
  }
  int gear = car.speed < 0 ? -1 : 1;
  float curvature = -std::tan(car.steerDegrees * platform::kDegToRad) / car_.wheelbase;
  Pose ahead = driveArc(car.pose, gear, curvature, travel);
  return planner_.bodyClearance(ahead) < kDanger &&
         planner_.bodyClearance(ahead) < planner_.bodyClearance(car.pose);
}

Controls PathFollower::drive(const CarState& car, float holdAt, float frameSeconds, bool hurry) {
  Controls controls;
  controls.reverseGear = car.reverseGear;
  if (finished_ || lost_) {
    controls.brake = true;
    return controls;
  }
  locate(car);
  if (offPath_ > kLostDistance) {
    lost_ = true;
    controls.brake = true;
    return controls;
  }
  const Leg& leg = legs_[leg_];
  bool wantReverse = leg.gear < 0;
  if (car.reverseGear != wantReverse) {
    // Stop first, then change gear.
    controls.brake = true;
    if (std::fabs(car.speed) < kStopped) {
      controls.reverseGear = wantReverse;
    }
    return controls;
  }
  float wanted = wantedSpeed(holdAt, hurry);
  bool lastLeg = leg_ + 1 == legs_.size();
  float here = plan_.points[nearest_].distance;
  const PathPoint& end = plan_.points[leg.end - 1];
  if (!lastLeg && here >= end.distance - kArrived) {
    controls.brake = true;
    if (std::fabs(car.speed) < kStopped) {
      ++leg_;
      nearest_ = legs_[leg_].begin;
    }
    return controls;
  }
  if (lastLeg) {
    Vec2 past = car.pose.position() - end.pose.position();
    Vec2 onward = end.pose.forward() * static_cast<float>(leg.gear);
    if (past.x * onward.x + past.y * onward.y > kOverrun) {
      finished_ = true;
      controls.brake = true;
      return controls;
    }
  }
  if (aboutToTouch(car)) {
    stoppedShort_ = true;
    lost_ = true;
    controls.brake = true;
    return controls;
  }
  float steer = steerAngle(car);
  pressSteering(car.steerDegrees, steer, controls);
  if (std::fabs(car.speed) < kMovingOff &&
      std::fabs(steer - car.steerDegrees) > kSteerBeforeMoving) {
    // As a driver does at a standstill: the wheels first, then off.
    controls.brake = true;
    return controls;
  }
  pressPedals(car, wanted, controls);
  stuckFor_ = controls.accelerate && std::fabs(car.speed) < kStopped ? stuckFor_ + frameSeconds : 0;
  if (stuckFor_ > kStuckSeconds) {
    lost_ = true;
    controls.accelerate = false;
    controls.brake = true;
  }
  return controls;
}

}  // namespace game::autopilot
