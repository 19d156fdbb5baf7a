/*
 * Drives the car by turning what can be observed of the level into calls on its controller, one
 * frame at a time. beforeFrame leads: it reads the course once, watches the barriers, waits for
 * the controls, and then asks for a plan through its stage, which the caller answers by running
 * plan(). A plan becomes a path follower, and the barriers are placed along it as stretches of
 * distance. While driving, holdPoint picks how far the car may go, the follower turns that into
 * wanted controls, and press sends just the changes. A lost or finished path leads back to
 * planning, up to a limit.
 */
#include "game/autopilot/autopilot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "game/level/general.h"
#include "game/vehicle/car_controller.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/wheel_collider.h"

namespace game::autopilot {
namespace {

// The level controller's operations, as an input file names them.
constexpr const char* kButtonsMethod = "ControllerChangeButtons";
// These strings have to match the controller's own spelling, "Toogle" and the small l of
// "Toogleft" included, so do not correct them here alone.
constexpr const char* kAccelerate = "ToogleAccelerate";
constexpr const char* kBrake = "ToogleBrake";
constexpr const char* kLeft = "Toogleft";
constexpr const char* kRight = "ToogleRight";
// Takes no flag, unlike the pedals and arrows: it flips the gear lever, so press sends it only
// when the lever is on the wrong side.
constexpr const char* kReverse = "ReverseButton";

platform::ScriptEvent call(const char* operation) {
  platform::ScriptEvent event;
  event.kind = platform::ScriptEvent::Kind::call;
  event.name = operation;
  return event;
}

platform::ScriptEvent call(const char* operation, bool flag) {
  platform::ScriptEvent event = call(operation);
  event.argument.kind = platform::CallArgument::Kind::flag;
  event.argument.flag = flag;
  return event;
}

bool levelOver() {
  return General::gameOver.get() || General::levelComplete.get();
}

}  // namespace

Autopilot::Autopilot(PlannerSettings planner, FollowerSettings follower)
    : plannerSettings_(planner), followerSettings_(follower) {
  // Starts at the largest float so that the first measurement replaces it; from 0 the minimum
  // would never show a positive clearance.
  summary_.leastClearance = std::numeric_limits<float>::max();
  summary_.speedCap = follower.cruiseSpeed;
  summary_.clearance = planner.clearance;
}

Autopilot::~Autopilot() = default;

// Null before the first plan. The pointer is into the follower, which the next plan() replaces, so
// it should not be kept.
const Plan* Autopilot::currentPlan() const {
  return follower_ ? &follower_->plan() : nullptr;
}

// Needs the level's car to be set. course_ is filled only on success, and beforeFrame takes it as
// the sign that the grid and both planners exist.
void Autopilot::readLevel(const platform::Engine& engine, General& level) {
  const CarController& car = *level.thisCarController;
  CourseView view;
  std::string error;
  if (!readCourse(engine, car, view, error)) {
    giveUp(error);
    return;
  }
  car_ = readCarShape(car);
  course_ = std::move(view);
  // One watch for each gate, with the same index as course_->gates and course_->course.gates; the
  // other methods rely on that.
  watches_.assign(course_->gates.size(), GateWatch{});
  // A little headroom to spare under anything the car drives below.
  constexpr float kHeadroomSpare = 0.05f;
  grid_ = std::make_unique<OccupancyGrid>(course_->course, car_.height + kHeadroomSpare);
  planner_ = std::make_unique<Planner>(*grid_, car_, plannerSettings_);
  // The second planner shares the grid and differs only in its steering lock. It is the fallback
  // when the first finds no way.
  PlannerSettings tighter = plannerSettings_;
  tighter.lockDegrees = plannerSettings_.tighterLockDegrees;
  tighterPlanner_ = std::make_unique<Planner>(*grid_, car_, tighter);
}

void Autopilot::giveUp(const std::string& why) {
  summary_.error = why;
  platform::Log::error("Autopilot gives up: " + why);
  stage_ = Stage::done;
}

void Autopilot::watchGates(double now) {
  for (std::size_t i = 0; i < watches_.size(); ++i) {
    GateView& gate = course_->gates[i];
    gate.watch();
    bool open = gate.open();
    GateWatch& watch = watches_[i];
    // wasOpen starts false, so a barrier already open at time 0 would look as if it had just
    // opened; the test on the time leaves it out.
    if (open && !watch.wasOpen && now > 0) {
      watch.openSince = now;
    }
    watch.wasOpen = open;
    // How fast it is seen to open: an arm rising, a block sinking.
    float shut = gate.shutness();
    // Needs an earlier look and a clock that has moved on, or the division would be by zero. Going
    // from 1.0 shut to 0.9 in 0.05 s gives 2 per second; a closing barrier gives a negative rate.
    if (watch.seenAt >= 0 && now > watch.seenAt) {
      watch.opening = static_cast<float>((watch.shut - shut) / (now - watch.seenAt));
    }
    watch.shut = shut;
    watch.seenAt = now;
  }
}

// Works from game times. An arm that opened at 10 s is expected to stay open until 12.8 s. A shut
// arm that is 0.5 from open and opening at 0.25 per second, seen at 10 s, gives a window from 12
// to 14.8 s.
bool Autopilot::openWindow(std::size_t i, double now, double& from, double& until) const {
  const GateView& gate = course_->gates[i];
  const GateWatch& watch = watches_[i];
  float openFor = gate.kind == GateKind::arm ? kArmOpenSeconds : kBlockDownSeconds;
  if (gate.open()) {
    if (watch.openSince < 0) {
      return false;  // open since before it was watched: for how long more is not known
    }
    from = now;
    until = watch.openSince + openFor;
    return until > now;
  }
  // Standing still or closing, it gives no forecast, and a rate of zero could not be divided by.
  if (watch.opening <= 0) {
    return false;
  }
  from = now + watch.shut / watch.opening;
  until = from + openFor;
  return true;
}

// Runs when wantsPlan() is true, which implies that the course has been read. Starts from where
// the car is now, so it serves for the first plan and for later ones.
void Autopilot::plan() {
  Plan plan;
  std::string error;
  ++summary_.plans;
  CarState state = carState();
  std::string tighterError;
  const Planner* made = planner_.get();
  if (!planner_->plan(state.pose, course_->course.parkingSpot, plan, error)) {
    made = tighterPlanner_.get();
    if (!tighterPlanner_->plan(state.pose, course_->course.parkingSpot, plan, tighterError)) {
      giveUp(error + "; with tighter turns, " + tighterError);
      return;
    }
  }
  std::string legs;
  float legStart = 0;
  // Goes one past the last point so that the final leg is closed too; the size is tested first,
  // which keeps the index in range. Forward to 5.2 m and then in reverse to 8.0 m is written as
  // +5.2 -2.8.
  for (std::size_t i = 1; i <= plan.points.size(); ++i) {
    if (i == plan.points.size() || plan.points[i].gear != plan.points[i - 1].gear) {
      char leg[32];
      std::snprintf(
          leg, sizeof leg, " %+.1f",
          (plan.points[i - 1].distance - legStart) * static_cast<float>(plan.points[i - 1].gear));
      legs += leg;
      legStart = plan.points[i - 1].distance;
    }
  }
  char line[200];
  std::snprintf(line, sizeof line,
                "Autopilot planned from %.1f, %.1f heading %.0f (%s%s, %d poses), legs (m):",
                state.pose.x, state.pose.y, state.pose.heading * platform::kRadToDeg,
                made->lastPlanFromSpot() ? "searched from the spot" : "searched from the start",
                made == planner_.get() ? "" : " with tighter turns", plan.posesExpanded);
  platform::Log::info(line + legs);
  // Later plans start from wherever the car went astray, so they do not overwrite the figures of
  // the whole way.
  if (summary_.plans == 1) {
    summary_.pathLength = plan.length;
    summary_.directionChanges = plan.directionChanges;
  }
  // The plan is moved away here, so anything read from it must come earlier. placeGatesOnPlan
  // reads it back from the follower and therefore has to come after.
  follower_ = std::make_unique<PathFollower>(std::move(plan), *planner_, car_, followerSettings_);
  placeGatesOnPlan();
  stage_ = Stage::driving;
}

void Autopilot::notePlanningSeconds(double seconds) {
  summary_.planningSeconds = std::max(summary_.planningSeconds, seconds);
}

// Resets what depends on the plan and leaves what was learnt by watching, such as openSince and
// opening, which stays true under a new plan.
void Autopilot::placeGatesOnPlan() {
  const Plan& plan = follower_->plan();
  // The car waits a margin short of a barrier, but has passed it once clear by the clearance.
  float nearing = plannerSettings_.clearance + kBarrierMargin;
  float clear = plannerSettings_.clearance;
  std::vector<std::size_t> onTheWay;
  for (std::size_t i = 0; i < watches_.size(); ++i) {
    GateWatch& watch = watches_[i];
    watch.enter = watch.leave = -1;
    watch.committed = false;
    watch.leader = -1;
    GroundRect gate = course_->course.gates[i].box.groundRect();
    for (const PathPoint& p : plan.points) {
      // enter is kept from the first point that comes near, leave from the last that touches. A
      // path that shunts past a barrier twice therefore gets one stretch covering both passes.
      if (watch.enter < 0 && overlaps(bodyRect(p.pose, car_, nearing), gate)) {
        watch.enter = p.distance;
      }
      if (overlaps(bodyRect(p.pose, car_, clear), gate)) {
        watch.leave = p.distance;
      }
    }
    if (watch.enter < 0) {
      continue;
    }
    // The wider outline can come near a barrier that the narrower one never touches; leave would
    // then still be -1, before enter.
    watch.leave = std::max(watch.leave, watch.enter);
    // Already in its way: it cannot be waited for, only driven out of.
    watch.committed = watch.enter == 0;
    onTheWay.push_back(i);
  }
  // Barriers too close together to wait between are passed together, waited for before the
  // first of them.
  std::sort(onTheWay.begin(), onTheWay.end(),
            [&](std::size_t a, std::size_t b) { return watches_[a].enter < watches_[b].enter; });
  for (std::size_t k = 1; k < onTheWay.size(); ++k) {
    GateWatch& before = watches_[onTheWay[k - 1]];
    GateWatch& after = watches_[onTheWay[k]];
    // The order by enter makes it enough to compare neighbours. With stretches 4 to 9, 7 to 12 and
    // 11 to 15, the second gets the first as leader and the third inherits it, so a leader is the
    // first of its chain.
    if (after.enter < before.leave) {
      after.leader = before.leader >= 0 ? before.leader : static_cast<int>(onTheWay[k - 1]);
    }
  }
}

// The distance along the plan the car must not pass now: the nearest shut barrier ahead. A
// barrier (with those chained to it) is passed once each will be open all the while the car
// crosses its place at the passing speed.
float Autopilot::holdPoint(double now, float speed) {
  float here = follower_->distanceAlong();
  // Stays -1 when nothing has to be waited for. Besides the result, this method sets hurry_ and
  // marks barriers as committed.
  float hold = -1;
  hurry_ = false;
  // Below half the passing speed, about 1.7 m/s, the car counts as starting off and is given 0.2 s
  // more.
  double start = now + (std::fabs(speed) < kPassingSpeed / 2 ? kStartingOff : 0);
  for (std::size_t i = 0; i < watches_.size(); ++i) {
    GateWatch& watch = watches_[i];
    if (watch.enter < 0 || here > watch.leave) {
      continue;
    }
    // Once committed a barrier no longer holds the car, even if it begins to shut, since stopping
    // in its place would be worse than going on.
    if (watch.committed) {
      hurry_ = hurry_ || here >= watch.enter - kHurryBefore;
      continue;
    }
    if (watch.leader >= 0) {
      continue;  // decided with its leader
    }
    bool go = true;
    for (std::size_t g = 0; g < watches_.size() && go; ++g) {
      const GateWatch& member = watches_[g];
      if (g != i && member.leader != static_cast<int>(i)) {
        continue;
      }
      double from = 0;
      double until = 0;
      // With start at 10 s, the car at 2 m and a stretch from 7 to 12 m, the car arrives at 11.5 s
      // and is gone at 13.6 s, spare time included. The max covers a car already inside the
      // stretch.
      double reach = start + std::max(0.0f, member.enter - here) / kPassingSpeed;
      double gone = start + (member.leave - here) / kPassingSpeed + kPassingSpare;
      // The leader must be open already, while those chained to it may still be opening, provided
      // they are open when the car reaches them. One failure holds the car before the whole chain.
      go = openWindow(g, now, from, until) && (g != i || from <= now) && reach >= from &&
           gone <= until;
    }
    if (go) {
      for (std::size_t g = 0; g < watches_.size(); ++g) {
        if (g == i || watches_[g].leader == static_cast<int>(i)) {
          watches_[g].committed = true;
        }
      }
      hurry_ = true;
      continue;
    }
    if (hold < 0 || watch.enter < hold) {
      hold = watch.enter;
    }
  }
  return hold;
}

// Speed is the velocity along the car's nose, so it is negative when rolling backwards. Without a
// rigid body or front wheel the field keeps its default.
CarState Autopilot::carState() const {
  const General& level = *level_;
  const CarController& car = *level.thisCarController;
  CarState state;
  state.pose = carPose(car, car_);
  if (car.thisrb) {
    platform::Vec3 v = car.thisrb->velocity();
    platform::Vec3 f = car.transform().forward();
    state.speed = platform::Vec3::dot(v, f);
  }
  if (car.frontWheel) {
    state.steerDegrees = car.frontWheel->steerAngle();
  }
  state.reverseGear = level.reverseGear;
  return state;
}

// Compares with what was held last frame and sends just the differences: releases first, then the
// gear, then new presses.
void Autopilot::press(const Controls& wanted, const General& level,
                      std::vector<platform::ScriptEvent>& calls) {
  // Let go before pressing, so the two pedals are never held together.
  if (pressed_.accelerate && !wanted.accelerate) {
    calls.push_back(call(kAccelerate, false));
  }
  if (pressed_.brake && !wanted.brake) {
    calls.push_back(call(kBrake, false));
  }
  if (pressed_.left && !wanted.left) {
    calls.push_back(call(kLeft, false));
  }
  if (pressed_.right && !wanted.right) {
    calls.push_back(call(kRight, false));
  }
  // Compared with the level's real lever and not with pressed_, because the call flips it: a
  // remembered state that had gone wrong would shift the wrong way.
  if (wanted.reverseGear != level.reverseGear) {
    calls.push_back(call(kReverse));
  }
  if (!pressed_.accelerate && wanted.accelerate) {
    calls.push_back(call(kAccelerate, true));
  }
  if (!pressed_.brake && wanted.brake) {
    calls.push_back(call(kBrake, true));
  }
  if (!pressed_.left && wanted.left) {
    calls.push_back(call(kLeft, true));
  }
  if (!pressed_.right && wanted.right) {
    calls.push_back(call(kRight, true));
  }
  pressed_ = wanted;
  pressed_.reverseGear = false;
}

void Autopilot::releaseAll(std::vector<platform::ScriptEvent>& calls) {
  Controls none;
  // Asks for the gear the level is already in, so letting go of everything does not move the
  // lever.
  none.reverseGear = level_ ? level_->reverseGear : false;
  if (level_) {
    press(none, *level_, calls);
  }
}

void Autopilot::beforeFrame(platform::Engine& engine, std::vector<platform::ScriptEvent>& calls) {
  now_ = engine.time().time;
  General* level = General::Instance.get().get();
  if (stage_ == Stage::done || !level) {
    return;
  }
  if (!level_ || level_.get() != level) {
    level_ = platform::Ref<General>(level);
  }
  if (!course_ && level->thisCarController) {
    readLevel(engine, *level);
    if (stage_ == Stage::done) {
      return;
    }
  }
  if (!course_) {
    return;
  }
  // Comes before the stage checks, so opening times are already being learnt while the controls
  // are awaited or a plan is due.
  watchGates(now_);
  if (levelOver()) {
    releaseAll(calls);
    stage_ = Stage::done;
    return;
  }
  if (stage_ == Stage::waitingForControls) {
    if (level->mainControls && level->mainControls->activeInHierarchy()) {
      calls.push_back(call(kButtonsMethod));
      // No plan is made here. Until the caller has run plan(), later frames stop at the stage
      // check below.
      stage_ = Stage::planning;
    }
    return;
  }
  if (stage_ != Stage::driving) {
    return;
  }
  CarState state = carState();
  summary_.leastClearance =
      std::min(summary_.leastClearance, planner_->measuredClearance(state.pose));
  // Must come before drive(), which is given the hurry_ set in here.
  float hold = holdPoint(now_, state.speed);
  // A line every half second, for whoever studies a run in its log.
  constexpr double kTraceSeconds = 0.5;
  if (now_ >= nextTrace_) {
    nextTrace_ = now_ + kTraceSeconds;
    char line[200];
    std::snprintf(line, sizeof line,
                  "Autopilot at %.1f, %.1f heading %.0f: %.1f m along, %.2f m off the path, "
                  "%.2f m clear, %.1f m/s, wheels %.0f",
                  state.pose.x, state.pose.y, state.pose.heading * platform::kRadToDeg,
                  follower_->distanceAlong(), follower_->offPath(),
                  planner_->bodyClearance(state.pose), state.speed, state.steerDegrees);
    platform::Log::info(line);
  }
  Controls wanted = follower_->drive(state, hold, engine.time().deltaTime, hurry_);
  bool stopped = std::fabs(state.speed) < PathFollower::kStopped;
  bool held = hold >= 0 && follower_->distanceAlong() >= hold - 1.0f && stopped;
  // Counted on the frame the wait begins, so standing at one barrier for many frames adds one.
  // Held means stopped within 1 m of the hold point or past it.
  if (held && !waiting_) {
    ++summary_.waits;
  }
  waiting_ = held;
  press(wanted, *level, calls);
  // Waits for the car to stand still, since the new plan starts from its present pose. Reaching
  // the plan's end counts as well, because a level that was over would have returned earlier.
  if ((follower_->lost() || follower_->finished()) && stopped) {
    if (summary_.plans >= kMostPlans) {
      giveUp("lost the way " + std::to_string(summary_.plans) + " times");
      return;
    }
    platform::Log::info(follower_->lost() ? "Autopilot lost the path: planning again"
                                          : "Autopilot reached the plan's end: planning again");
    stage_ = Stage::planning;
  }
}

}  // namespace game::autopilot
