#pragma once

// Finds a drivable way from the car's pose into the parking spot: a hybrid A* search over the
// rear axle's position, heading and gear (Dolgov, Thrun, Montemerlo and Diebel, 2008). Each
// step drives a short arc forwards or backwards at one of a few steering curvatures; a pose
// counts only if the whole body keeps the clearance from every blocked cell. A Reeds-Shepp
// curve is tried from the best poses straight into the spot; the search ends once such a curve
// is clear, or once a pose reaches into the parking trigger.
//
// A second search runs turn about with the first, from the car parked in the spot back out to
// the start, closing with a Reeds-Shepp curve onto the start pose; whichever finds a way first
// gives the plan. The estimate both follow (the way round the obstacles, ignoring the turning)
// misleads the search that starts where the car has room: it fills whole yards of poses before
// learning that the car cannot turn into a narrow mouth. Searched from the cramped end, the
// same course is a short corridor.

#include <string>
#include <vector>

#include "game/autopilot/car_shape.h"
#include "game/autopilot/course.h"
#include "game/autopilot/occupancy_grid.h"

namespace game::autopilot {

struct PathPoint {
  Pose pose;
  int gear = 1;         // +1 forwards, -1 backwards
  float curvature = 0;  // of the steering: 1 / radius, positive to the left
  float distance = 0;   // along the path from its start
  float clearance = 0;  // between the body and the nearest blocked cell
};

struct Plan {
  std::vector<PathPoint> points;  // kPathSpacing apart
  float length = 0;
  int directionChanges = 0;
  float leastClearance = 0;  // metres between the body and the nearest blocked cell
  int posesExpanded = 0;
};

struct PlannerSettings {
  float clearance = 0.3f;  // kept between the body and every obstacle
  // The steering the plan asks for, well short of the car's lock: the tyres slip.
  float lockDegrees = 28;
  // Where no way is found so, a tighter plan is tried, with less steering to spare.
  float tighterLockDegrees = 34;
  int maximumExpansions = 100000;  // of the two searches together
};

class Planner {
 public:
  static constexpr float kPathSpacing = 0.1f;
  // The search's cells: poses closer than this in position and heading count as one.
  static constexpr float kPositionCell = 0.35f;
  static constexpr int kHeadingCells = 72;
  static constexpr float kStepLength = 0.6f;
  // Costs, in metres of driving forwards.
  static constexpr float kReverseFactor = 1.4f;
  static constexpr float kGearChangeCost = 5.0f;
  static constexpr float kSteerFactor = 0.1f;
  static constexpr float kSteerChangeCost = 0.8f;
  // A pose keeping less than this beyond the clearance pays for it.
  static constexpr float kComfortMargin = 0.8f;
  static constexpr float kCrowdingCost = 2.0f;
  // Where the car changes gear it keeps this much more than the clearance.
  static constexpr float kTurnBackMargin = 0.25f;
  // How far into the parking trigger the body must reach.
  static constexpr float kSpotDepth = 0.25f;
  // The body's outline is checked at points this far apart.
  static constexpr float kOutlineSpacing = 0.15f;
  // A car starting closer to an obstacle than the clearance may leave as close, widening the
  // clearance by this much per metre driven.
  static constexpr float kStartEasing = 0.15f;
  static constexpr float kStartShave = 0.02f;
  // A Reeds-Shepp curve to the search's end is tried from every so many poses, once the
  // estimate left is short enough.
  static constexpr int kAnalyticEvery = 10;
  // The estimate counts for more than the cost so far: a slightly longer way, found sooner.
  static constexpr float kHeuristicWeight = 2.5f;
  static constexpr float kAnalyticWithin = 25;
  // Most courses are planned from the start alone in a few hundred poses: the search from the
  // spot joins in only after so many.
  static constexpr int kFromSpotAfter = 300;

  Planner(const OccupancyGrid& grid, const CarShape& car, PlannerSettings settings = {});

  // False, with one line in `error`, when there is no way.
  bool plan(Pose start, const Box& spot, Plan& plan, std::string& error);
  // Which search found the last plan: true for the one from the spot back to the start.
  bool lastPlanFromSpot() const { return lastFromSpot_; }

  // The least distance from the body at `pose` to a blocked cell, as the search judges it:
  // never more than the true distance, and up to some 0.15 m less.
  float bodyClearance(const Pose& pose) const;
  // The same distance measured to within a few centimetres (for the driver's record of how
  // close it came, once a frame; too slow for the search).
  float measuredClearance(const Pose& pose) const;
  bool reachesSpot(const Pose& pose, const Box& spot) const;
  // Part of the body stands on a blocked cell.
  bool bodyTouches(const Pose& pose) const;

 private:
  struct Node;
  struct Search;
  // Driving distance from each coarse cell to the seed cells, round the obstacles.
  void measureDistances(const std::vector<int>& seeds, std::vector<float>& distance) const;
  int coarseCellOf(platform::Vec2 point) const;  // -1 off the grid
  float heuristic(const Search& search, const Pose& pose) const;
  // The clearance a pose must keep: less near a start that was already closer.
  float required(const Search& search, const Pose& pose, float travelled) const;
  // One step of a search: true once it has ended, found a way or run out of poses.
  bool expand(Search& search) const;
  // The body keeps `required` from every blocked cell (the discs first, the outline if need be).
  bool bodyClear(const Pose& pose, float required) const;
  // A lower bound of bodyClearance from the discs alone.
  float roughClearance(const Pose& pose) const;
  // `from` by value: callers pass the pose `to` is to become.
  bool arcClear(Pose from, int gear, float curvature, float length, float required, Pose& to) const;
  // The cheapest clear Reeds-Shepp curve from `node` to one of the search's end poses.
  bool finishByCurve(const Search& search, const Node& node, float required,
                     std::vector<PathPoint>& finish) const;
  // The poses parked in the spot nose or tail first.
  std::vector<Pose> parkedPoses() const;
  void writePath(const Search& search, Plan& plan) const;

  const OccupancyGrid& grid_;
  CarShape car_;
  PlannerSettings settings_;
  float maxCurvature_;
  std::vector<platform::Vec2> outline_;  // (ahead of the rear axle, to its left)
  int coarseColumns_ = 0;
  int coarseRows_ = 0;
  // Of the plan being made.
  Pose start_;
  Box spot_;
  float startSlack_ = 0;
  bool lastFromSpot_ = false;
};

// The car's body at `pose`, grown on every side by `grow` (shrunk if negative).
GroundRect bodyRect(const Pose& pose, const CarShape& car, float grow);

// The pose `length` metres along an arc of `curvature`, driving in `gear`.
Pose driveArc(const Pose& from, int gear, float curvature, float length);

}  // namespace game::autopilot
