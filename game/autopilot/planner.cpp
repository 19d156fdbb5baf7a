#include "game/autopilot/planner.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <queue>
#include <unordered_map>

#include "game/autopilot/reeds_shepp.h"

namespace game::autopilot {
namespace {

using platform::Vec2;

constexpr float kTwoPi = 2.0f * platform::kPi;
constexpr float kUnreached = std::numeric_limits<float>::infinity();

float wrapAngle(float a) {
  a = std::fmod(a, kTwoPi);
  return a < 0 ? a + kTwoPi : a;
}

}  // namespace

GroundRect bodyRect(const Pose& pose, const CarShape& car, float grow) {
  Vec2 f = pose.forward();
  return {pose.point(car.centreOffset(), 0),
          {f, {-f.y, f.x}},
          {car.length / 2 + grow, car.width / 2 + grow}};
}

Pose driveArc(const Pose& from, int gear, float curvature, float length) {
  float travelled = static_cast<float>(gear) * length;
  Pose to;
  if (std::fabs(curvature) < 1e-5f) {
    to.x = from.x + travelled * std::cos(from.heading);
    to.y = from.y + travelled * std::sin(from.heading);
    to.heading = from.heading;
    return to;
  }
  to.heading = from.heading + curvature * travelled;
  to.x = from.x + (std::sin(to.heading) - std::sin(from.heading)) / curvature;
  to.y = from.y - (std::cos(to.heading) - std::cos(from.heading)) / curvature;
  return to;
}

struct Planner::Node {
  Pose pose;
  float cost = 0;
  float travelled = 0;
  int parent = -1;
  int gear = 0;  // of the arc that led here; 0 at the start
  float curvature = 0;
};

Planner::Planner(const OccupancyGrid& grid, const CarShape& car, PlannerSettings settings)
    : grid_(grid),
      car_(car),
      settings_(settings),
      maxCurvature_(car.curvatureAt(std::min(settings.lockDegrees, car.steeringLockDegrees))) {
  float front = car.length - car.rearOverhang;
  float side = car.width / 2;
  int along = static_cast<int>(std::ceil(car.length / kOutlineSpacing));
  int across = static_cast<int>(std::ceil(car.width / kOutlineSpacing));
  for (int i = 0; i <= along; ++i) {
    float ahead = -car.rearOverhang + car.length * static_cast<float>(i) / along;
    outline_.push_back({ahead, side});
    outline_.push_back({ahead, -side});
  }
  for (int i = 1; i < across; ++i) {
    float left = -side + car.width * static_cast<float>(i) / across;
    outline_.push_back({front, left});
    outline_.push_back({-car.rearOverhang, left});
  }
}

float Planner::bodyClearance(const Pose& pose) const {
  // The discs over the middle line cover the whole body but bulge past its ends; where they
  // find room enough, that settles it.
  float discs = std::numeric_limits<float>::max();
  float radius = car_.discRadius();
  for (int i = 0; i < CarShape::kDiscs; ++i) {
    float free = grid_.clearance(pose.point(car_.discOffset(i), 0));
    if (free <= 0) {
      return free;  // something stands under the car
    }
    discs = std::min(discs, free - radius);
  }
  if (discs >= settings_.clearance + kComfortMargin) {
    return discs;
  }
  // Closer in, the outline: points a little apart round the body's edge, each short of the
  // true distance by at most half the spacing.
  float outline = std::numeric_limits<float>::max();
  for (const platform::Vec2& p : outline_) {
    outline = std::min(outline, grid_.clearance(pose.point(p.x, p.y)));
  }
  return std::max(discs, outline - kOutlineSpacing / 2);
}

bool Planner::bodyTouches(const Pose& pose) const {
  // Every cell under the body, less the grid's own allowance round its edge.
  float step = OccupancyGrid::kCellSize / 2;
  float inset = OccupancyGrid::kCellSize + kOutlineSpacing / 2;
  for (float ahead = -car_.rearOverhang + inset; ahead <= car_.length - car_.rearOverhang - inset;
       ahead += step) {
    for (float left = -car_.width / 2 + inset; left <= car_.width / 2 - inset; left += step) {
      if (grid_.blocked(pose.point(ahead, left))) {
        return true;
      }
    }
  }
  return false;
}

bool Planner::reachesSpot(const Pose& pose, const Box& spot) const {
  GroundRect body = bodyRect(pose, car_, -kSpotDepth);
  return overlaps(body, spot.groundRect());
}

// Dijkstra over coarse cells from the spot outwards, through cells a car's half width clear.
void Planner::measureSpotDistances(const Box& spot) {
  float coarse = kPositionCell;
  coarseColumns_ = static_cast<int>(std::ceil(grid_.columns() * OccupancyGrid::kCellSize / coarse));
  coarseRows_ = static_cast<int>(std::ceil(grid_.rows() * OccupancyGrid::kCellSize / coarse));
  spotDistance_.assign(static_cast<std::size_t>(coarseColumns_) * coarseRows_, kUnreached);
  auto centreOf = [&](int c, int r) {
    return Vec2{grid_.origin().x + (c + 0.5f) * coarse, grid_.origin().y + (r + 0.5f) * coarse};
  };
  GroundRect target = spot.groundRect();
  using Entry = std::pair<float, int>;
  std::priority_queue<Entry, std::vector<Entry>, std::greater<>> open;
  for (int r = 0; r < coarseRows_; ++r) {
    for (int c = 0; c < coarseColumns_; ++c) {
      GroundRect cell{centreOf(c, r), {{1, 0}, {0, 1}}, {coarse / 2, coarse / 2}};
      if (overlaps(cell, target)) {
        spotDistance_[r * coarseColumns_ + c] = 0;
        open.push({0.0f, r * coarseColumns_ + c});
      }
    }
  }
  float passable = car_.width / 2;
  while (!open.empty()) {
    auto [d, at] = open.top();
    open.pop();
    if (d > spotDistance_[at]) {
      continue;
    }
    int c = at % coarseColumns_;
    int r = at / coarseColumns_;
    for (int dr = -1; dr <= 1; ++dr) {
      for (int dc = -1; dc <= 1; ++dc) {
        int nc = c + dc;
        int nr = r + dr;
        if ((dc == 0 && dr == 0) || nc < 0 || nr < 0 || nc >= coarseColumns_ || nr >= coarseRows_) {
          continue;
        }
        if (grid_.clearance(centreOf(nc, nr)) < passable) {
          continue;
        }
        float step = (dc != 0 && dr != 0) ? coarse * 1.41421356f : coarse;
        int next = nr * coarseColumns_ + nc;
        if (d + step < spotDistance_[next]) {
          spotDistance_[next] = d + step;
          open.push({d + step, next});
        }
      }
    }
  }
}

float Planner::heuristic(const Pose& pose) const {
  Vec2 centre = pose.point(car_.centreOffset(), 0);
  int c = static_cast<int>(std::floor((centre.x - grid_.origin().x) / kPositionCell));
  int r = static_cast<int>(std::floor((centre.y - grid_.origin().y) / kPositionCell));
  float d = kUnreached;
  if (c >= 0 && r >= 0 && c < coarseColumns_ && r < coarseRows_) {
    d = spotDistance_[r * coarseColumns_ + c];
  }
  if (d == kUnreached) {
    // Squeezed between obstacles, as at some starts: the straight distance, and a penalty.
    constexpr float kSqueezedPenalty = 20;
    return kSqueezedPenalty;
  }
  return std::max(0.0f, d - car_.length / 2);
}

bool Planner::bodyClear(const Pose& pose, float required) const {
  float radius = car_.discRadius();
  bool discsClear = true;
  for (int i = 0; i < CarShape::kDiscs; ++i) {
    float free = grid_.clearance(pose.point(car_.discOffset(i), 0));
    if (free <= 0) {
      return false;
    }
    discsClear = discsClear && free - radius >= required;
  }
  return discsClear || bodyClearance(pose) >= required;
}

float Planner::roughClearance(const Pose& pose) const {
  float least = std::numeric_limits<float>::max();
  float radius = car_.discRadius();
  for (int i = 0; i < CarShape::kDiscs; ++i) {
    least = std::min(least, grid_.clearance(pose.point(car_.discOffset(i), 0)) - radius);
  }
  return least;
}

bool Planner::arcClear(Pose from, int gear, float curvature, float length, float required,
                       Pose& to) const {
  constexpr float kCheckSpacing = 0.2f;
  int checks = std::max(1, static_cast<int>(std::ceil(length / kCheckSpacing)));
  for (int i = 1; i <= checks; ++i) {
    to = driveArc(from, gear, curvature, length * static_cast<float>(i) / checks);
    if (!bodyClear(to, required)) {
      return false;
    }
  }
  return true;
}

bool Planner::finishBySpotCurve(const Node& node, const Box& spot, float required,
                                std::vector<PathPoint>& finish) const {
  if (heuristic(node.pose) > kAnalyticWithin) {
    return false;
  }
  GroundRect target = spot.groundRect();
  // The bay's length runs along the box's z axis, the way a car drives in.
  Vec2 in{spot.axes[2].x, spot.axes[2].z};
  in = in / std::max(in.length(), 1e-6f);
  float inHeading = std::atan2(in.y, in.x);
  float nose = car_.length - car_.rearOverhang;
  Pose noseFirst{target.centre.x - in.x * nose, target.centre.y - in.y * nose, inHeading};
  Pose tailFirst{target.centre.x - in.x * car_.rearOverhang,
                 target.centre.y - in.y * car_.rearOverhang, inHeading + platform::kPi};
  const Curve* bestCurve = nullptr;
  std::vector<Curve> curves;
  for (const Pose& goal : {noseFirst, tailFirst}) {
    std::vector<Curve> found = reedsSheppCurves(node.pose, goal, maxCurvature_);
    for (Curve& c : found) {
      curves.push_back(std::move(c));
    }
  }
  std::vector<std::pair<float, const Curve*>> byCost;
  for (const Curve& curve : curves) {
    float cost = kGearChangeCost * static_cast<float>(curveGearChanges(curve));
    if (node.gear != 0 && !curve.empty() && curve.front().gear != node.gear) {
      cost += kGearChangeCost;
    }
    for (const CurvePiece& piece : curve) {
      cost += piece.length * (piece.gear < 0 ? kReverseFactor : 1.0f);
    }
    byCost.push_back({cost, &curve});
  }
  std::sort(byCost.begin(), byCost.end(),
            [](const auto& a, const auto& b) { return a.first < b.first; });
  for (const auto& [cost, curve] : byCost) {
    Pose at = node.pose;
    bool clear = true;
    int gear = node.gear;
    for (const CurvePiece& piece : *curve) {
      if ((gear != 0 && piece.gear != gear && !bodyClear(at, required + kTurnBackMargin)) ||
          !arcClear(at, piece.gear, piece.curvature, piece.length, required, at)) {
        clear = false;
        break;
      }
      gear = piece.gear;
    }
    if (clear) {
      bestCurve = curve;
      break;
    }
  }
  if (!bestCurve) {
    return false;
  }
  finish.clear();
  for (const CurvePiece& piece : *bestCurve) {
    finish.push_back({{}, piece.gear, piece.curvature, piece.length});
  }
  return true;
}

bool Planner::plan(Pose start, const Box& spot, Plan& result, std::string& error) {
  result = Plan{};
  float startClearance = bodyClearance(start);
  if (bodyTouches(start)) {
    error = "the car's start touches an obstacle or an edge";
    return false;
  }
  float startSlack = std::min(settings_.clearance, startClearance - kStartShave);
  auto required = [&](float travelled) {
    return std::min(settings_.clearance, startSlack + kStartEasing * travelled);
  };
  measureSpotDistances(spot);

  std::vector<Node> nodes;
  nodes.push_back({start, 0, 0, -1, 0, 0});
  auto key = [&](const Pose& p, int gear) {
    auto cx = static_cast<std::int64_t>(std::floor((p.x - grid_.origin().x) / kPositionCell));
    auto cy = static_cast<std::int64_t>(std::floor((p.y - grid_.origin().y) / kPositionCell));
    auto ch =
        static_cast<std::int64_t>(wrapAngle(p.heading) / kTwoPi * kHeadingCells) % kHeadingCells;
    return ((cx * 100000 + cy) * kHeadingCells + ch) * 2 + (gear > 0 ? 1 : 0);
  };
  std::unordered_map<std::int64_t, int> best;
  using Entry = std::pair<float, int>;
  std::priority_queue<Entry, std::vector<Entry>, std::greater<>> open;
  open.push({kHeuristicWeight * heuristic(start), 0});
  const float curvatures[] = {-maxCurvature_, -maxCurvature_ / 2, 0, maxCurvature_ / 2,
                              maxCurvature_};
  int goal = -1;
  std::vector<PathPoint> finish;  // an analytic curve into the spot, when one closed the search
  int expanded = 0;
  while (!open.empty() && expanded < settings_.maximumExpansions) {
    auto [priority, at] = open.top();
    open.pop();
    Node node = nodes[at];
    if (priority > node.cost + kHeuristicWeight * heuristic(node.pose) + 1e-3f) {
      continue;  // a better way here was found since
    }
    ++expanded;
    if (reachesSpot(node.pose, spot)) {
      goal = at;
      break;
    }
    if (expanded % kAnalyticEvery == 1 &&
        finishBySpotCurve(node, spot, required(node.travelled), finish)) {
      goal = at;
      break;
    }
    // The car may stop a little past where it turns back: a change of gear needs room to spare.
    bool roomToTurnBack =
        node.gear == 0 || bodyClear(node.pose, required(node.travelled) + kTurnBackMargin);
    for (int gear : {1, -1}) {
      if (node.gear != 0 && gear != node.gear && !roomToTurnBack) {
        continue;
      }
      for (float curvature : curvatures) {
        Pose to;
        if (!arcClear(node.pose, gear, curvature, kStepLength, required(node.travelled), to)) {
          continue;
        }
        float clearance = roughClearance(to) - settings_.clearance;
        float cost = node.cost + kStepLength * (gear < 0 ? kReverseFactor : 1.0f) +
                     kSteerFactor * std::fabs(curvature) / maxCurvature_ * kStepLength +
                     kCrowdingCost * std::max(0.0f, kComfortMargin - clearance) * kStepLength;
        if (node.gear != 0 && gear != node.gear) {
          cost += kGearChangeCost;
        }
        if (curvature != node.curvature) {
          cost += kSteerChangeCost;
        }
        std::int64_t k = key(to, gear);
        auto found = best.find(k);
        if (found != best.end() && nodes[found->second].cost <= cost) {
          continue;
        }
        int index = static_cast<int>(nodes.size());
        nodes.push_back({to, cost, node.travelled + kStepLength, at, gear, curvature});
        best[k] = index;
        open.push({cost + kHeuristicWeight * heuristic(to), index});
      }
    }
  }
  result.posesExpanded = expanded;
  if (goal < 0) {
    error = open.empty() ? "no way from the start into the parking spot"
                         : "no way into the parking spot found within " +
                               std::to_string(settings_.maximumExpansions) + " poses";
    return false;
  }
  std::vector<int> chain;
  for (int at = goal; at >= 0; at = nodes[at].parent) {
    chain.push_back(at);
  }
  std::reverse(chain.begin(), chain.end());
  std::vector<PathPoint>& points = result.points;
  points.push_back({start, nodes[chain.size() > 1 ? chain[1] : chain[0]].gear, 0, 0});
  // `from` by value: it may be a point of `points`, which grows.
  auto follow = [&](Pose from, int gear, float curvature, float length) {
    int pieces = std::max(1, static_cast<int>(std::round(length / kPathSpacing)));
    for (int i = 1; i <= pieces; ++i) {
      Pose p = driveArc(from, gear, curvature, length * static_cast<float>(i) / pieces);
      float d = points.back().distance + length / pieces;
      points.push_back({p, gear, curvature, d});
    }
  };
  for (std::size_t i = 1; i < chain.size(); ++i) {
    const Node& n = nodes[chain[i]];
    follow(nodes[chain[i - 1]].pose, n.gear, n.curvature, kStepLength);
  }
  for (const PathPoint& p : finish) {
    follow(points.back().pose, p.gear, p.curvature, p.distance);
  }
  if (points.size() > 1) {
    points[0].gear = points[1].gear;
  }
  result.length = points.back().distance;
  result.leastClearance = std::numeric_limits<float>::max();
  for (std::size_t i = 0; i < points.size(); ++i) {
    points[i].clearance = bodyClearance(points[i].pose);
    result.leastClearance = std::min(result.leastClearance, points[i].clearance);
    if (i > 0 && points[i].gear != points[i - 1].gear) {
      ++result.directionChanges;
    }
  }
  return true;
}

}  // namespace game::autopilot
