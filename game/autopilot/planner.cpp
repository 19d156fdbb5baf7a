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

// One of the two searches. The one from the spot drives the car's moves backwards in time: its
// forwards is the car's reverse, so it pays the reversing factor on its forward arcs.
struct Planner::Search {
  bool fromSpot = false;
  std::vector<Pose> ends;       // the poses a closing curve may reach
  std::vector<float> distance;  // from each coarse cell to where the search ends, for the estimate
  std::vector<Node> nodes;
  std::unordered_map<std::int64_t, int> best;
  using Entry = std::pair<float, int>;
  std::priority_queue<Entry, std::vector<Entry>, std::greater<>> open;
  int expanded = 0;
  int goal = -1;
  std::vector<PathPoint> finish;  // a closing curve, when one ended the search

  bool ended() const { return goal >= 0 || open.empty(); }
  float moveCost(int gear, float length) const {
    bool reversing = fromSpot ? gear > 0 : gear < 0;
    return length * (reversing ? kReverseFactor : 1.0f);
  }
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

// The pose's axes, worked out once for the many points of the body.
struct PoseFrame {
  float x, y, c, s;
  explicit PoseFrame(const Pose& p)
      : x(p.x), y(p.y), c(std::cos(p.heading)), s(std::sin(p.heading)) {}
  Vec2 point(float ahead, float left) const {
    return {x + c * ahead - s * left, y + s * ahead + c * left};
  }
};

float Planner::bodyClearance(const Pose& pose) const {
  PoseFrame frame(pose);
  // The discs over the middle line cover the whole body but bulge past its ends; where they
  // find room enough, that settles it.
  float discs = std::numeric_limits<float>::max();
  float radius = car_.discRadius();
  for (int i = 0; i < CarShape::kDiscs; ++i) {
    float free = grid_.clearance(frame.point(car_.discOffset(i), 0));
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
    outline = std::min(outline, grid_.clearance(frame.point(p.x, p.y)));
  }
  return std::max(discs, outline - kOutlineSpacing / 2);
}

float Planner::measuredClearance(const Pose& pose) const {
  PoseFrame frame(pose);
  for (int i = 0; i < CarShape::kDiscs; ++i) {
    if (grid_.blocked(frame.point(car_.discOffset(i), 0))) {
      return 0;  // something stands under the car
    }
  }
  float judged = std::max(0.0f, bodyClearance(pose));
  // The judged clearance falls short of the true one by less than this: nothing beyond it can
  // be the nearest.
  constexpr float kJudgedShortfall = 0.25f;
  float within = judged + kJudgedShortfall;
  float nearest = within;
  for (const platform::Vec2& p : outline_) {
    nearest = std::min(nearest, grid_.distanceToBlocked(frame.point(p.x, p.y), within));
  }
  // Between two outline points the edge may pass a corner a little nearer than either.
  constexpr float kBetweenPoints = 0.01f;
  return std::max(judged, nearest - kBetweenPoints);
}

bool Planner::bodyTouches(const Pose& pose) const {
  PoseFrame frame(pose);
  // Every cell under the body, less the grid's own allowance round its edge.
  float step = OccupancyGrid::kCellSize / 2;
  float inset = OccupancyGrid::kCellSize + kOutlineSpacing / 2;
  for (float ahead = -car_.rearOverhang + inset; ahead <= car_.length - car_.rearOverhang - inset;
       ahead += step) {
    for (float left = -car_.width / 2 + inset; left <= car_.width / 2 - inset; left += step) {
      if (grid_.blocked(frame.point(ahead, left))) {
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

int Planner::coarseCellOf(Vec2 point) const {
  float c = (point.x - grid_.origin().x) / kPositionCell;
  float r = (point.y - grid_.origin().y) / kPositionCell;
  if (!(c >= 0 && r >= 0 && c < static_cast<float>(coarseColumns_) &&
        r < static_cast<float>(coarseRows_))) {
    return -1;
  }
  return static_cast<int>(r) * coarseColumns_ + static_cast<int>(c);
}

// Dijkstra over coarse cells from the seeds outwards, through cells a car's half width clear.
void Planner::measureDistances(const std::vector<int>& seeds, std::vector<float>& distance) const {
  float coarse = kPositionCell;
  distance.assign(static_cast<std::size_t>(coarseColumns_) * coarseRows_, kUnreached);
  auto centreOf = [&](int c, int r) {
    return Vec2{grid_.origin().x + (c + 0.5f) * coarse, grid_.origin().y + (r + 0.5f) * coarse};
  };
  using Entry = std::pair<float, int>;
  std::priority_queue<Entry, std::vector<Entry>, std::greater<>> open;
  for (int seed : seeds) {
    distance[seed] = 0;
    open.push({0.0f, seed});
  }
  float passable = car_.width / 2;
  while (!open.empty()) {
    auto [d, at] = open.top();
    open.pop();
    if (d > distance[at]) {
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
        if (d + step < distance[next]) {
          distance[next] = d + step;
          open.push({d + step, next});
        }
      }
    }
  }
}

float Planner::heuristic(const Search& search, const Pose& pose) const {
  int cell = coarseCellOf(pose.point(car_.centreOffset(), 0));
  float d = cell < 0 ? kUnreached : search.distance[cell];
  if (d == kUnreached) {
    // Squeezed between obstacles, as at some starts: a flat penalty.
    constexpr float kSqueezedPenalty = 20;
    return kSqueezedPenalty;
  }
  // Towards the spot the distance runs to its nearest edge, which the nose reaches before the
  // centre does; towards the start it runs to the car's centre there.
  return search.fromSpot ? d : std::max(0.0f, d - car_.length / 2);
}

float Planner::required(const Search& search, const Pose& pose, float travelled) const {
  // Near a start closer than the clearance the car may pass as close, the clearance widening
  // with the way driven from it (measured straight back to the start for the search that ends
  // there: never more than the way driven).
  float away = search.fromSpot ? Vec2::distance(pose.position(), start_.position()) : travelled;
  return std::min(settings_.clearance, startSlack_ + kStartEasing * away);
}

bool Planner::bodyClear(const Pose& pose, float required) const {
  PoseFrame frame(pose);
  float radius = car_.discRadius();
  bool discsClear = true;
  for (int i = 0; i < CarShape::kDiscs; ++i) {
    float free = grid_.clearance(frame.point(car_.discOffset(i), 0));
    if (free <= 0) {
      return false;
    }
    discsClear = discsClear && free - radius >= required;
  }
  return discsClear || bodyClearance(pose) >= required;
}

float Planner::roughClearance(const Pose& pose) const {
  PoseFrame frame(pose);
  float least = std::numeric_limits<float>::max();
  float radius = car_.discRadius();
  for (int i = 0; i < CarShape::kDiscs; ++i) {
    least = std::min(least, grid_.clearance(frame.point(car_.discOffset(i), 0)) - radius);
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

std::vector<Pose> Planner::parkedPoses() const {
  GroundRect target = spot_.groundRect();
  // The bay's length runs along the box's z axis, the way a car drives in.
  Vec2 in{spot_.axes[2].x, spot_.axes[2].z};
  in = in / std::max(in.length(), 1e-6f);
  float inHeading = std::atan2(in.y, in.x);
  float nose = car_.length - car_.rearOverhang;
  Pose noseFirst{target.centre.x - in.x * nose, target.centre.y - in.y * nose, inHeading};
  Pose tailFirst{target.centre.x - in.x * car_.rearOverhang,
                 target.centre.y - in.y * car_.rearOverhang, inHeading + platform::kPi};
  return {noseFirst, tailFirst};
}

bool Planner::finishByCurve(const Search& search, const Node& node, float required,
                            std::vector<PathPoint>& finish) const {
  if (heuristic(search, node.pose) > kAnalyticWithin) {
    return false;
  }
  std::vector<Curve> curves;
  for (const Pose& end : search.ends) {
    std::vector<Curve> found = reedsSheppCurves(node.pose, end, maxCurvature_);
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
      cost += search.moveCost(piece.gear, piece.length);
    }
    byCost.push_back({cost, &curve});
  }
  std::sort(byCost.begin(), byCost.end(),
            [](const auto& a, const auto& b) { return a.first < b.first; });
  const Curve* bestCurve = nullptr;
  for (const auto& [cost, curve] : byCost) {
    Pose at = node.pose;
    bool clear = true;
    int gear = node.gear;
    for (const CurvePiece& piece : *curve) {
      // Closing on the start, the last stretch may come as near as the start itself is.
      float need = search.fromSpot ? std::min(required, this->required(search, at, 0)) : required;
      if ((gear != 0 && piece.gear != gear && !bodyClear(at, need + kTurnBackMargin)) ||
          !arcClear(at, piece.gear, piece.curvature, piece.length, need, at)) {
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

bool Planner::expand(Search& search) const {
  if (search.ended()) {
    return true;
  }
  auto [priority, at] = search.open.top();
  search.open.pop();
  Node node = search.nodes[at];
  if (priority > node.cost + kHeuristicWeight * heuristic(search, node.pose) + 1e-3f) {
    return false;  // a better way here was found since
  }
  ++search.expanded;
  float need = required(search, node.pose, node.travelled);
  if ((!search.fromSpot && reachesSpot(node.pose, spot_)) ||
      (search.expanded % kAnalyticEvery == 1 && finishByCurve(search, node, need, search.finish))) {
    search.goal = at;
    return true;
  }
  // The car may stop a little past where it turns back: a change of gear needs room to spare.
  bool roomToTurnBack = node.gear == 0 || bodyClear(node.pose, need + kTurnBackMargin);
  const float curvatures[] = {-maxCurvature_, -maxCurvature_ / 2, 0, maxCurvature_ / 2,
                              maxCurvature_};
  auto key = [&](const Pose& p, int gear) {
    auto cx = static_cast<std::int64_t>(std::floor((p.x - grid_.origin().x) / kPositionCell));
    auto cy = static_cast<std::int64_t>(std::floor((p.y - grid_.origin().y) / kPositionCell));
    auto ch =
        static_cast<std::int64_t>(wrapAngle(p.heading) / kTwoPi * kHeadingCells) % kHeadingCells;
    return ((cx * 100000 + cy) * kHeadingCells + ch) * 2 + (gear > 0 ? 1 : 0);
  };
  for (int gear : {1, -1}) {
    if (node.gear != 0 && gear != node.gear && !roomToTurnBack) {
      continue;
    }
    for (float curvature : curvatures) {
      Pose to;
      if (!arcClear(node.pose, gear, curvature, kStepLength, need, to)) {
        continue;
      }
      float clearance = roughClearance(to) - settings_.clearance;
      float cost = node.cost + search.moveCost(gear, kStepLength) +
                   kSteerFactor * std::fabs(curvature) / maxCurvature_ * kStepLength +
                   kCrowdingCost * std::max(0.0f, kComfortMargin - clearance) * kStepLength;
      if (node.gear != 0 && gear != node.gear) {
        cost += kGearChangeCost;
      }
      if (curvature != node.curvature) {
        cost += kSteerChangeCost;
      }
      std::int64_t k = key(to, gear);
      auto found = search.best.find(k);
      if (found != search.best.end() && search.nodes[found->second].cost <= cost) {
        continue;
      }
      int index = static_cast<int>(search.nodes.size());
      search.nodes.push_back({to, cost, node.travelled + kStepLength, at, gear, curvature});
      search.best[k] = index;
      search.open.push({cost + kHeuristicWeight * heuristic(search, to), index});
    }
  }
  return search.ended();
}

// The moves from the start to the spot, sampled kPathSpacing apart.
void Planner::writePath(const Search& search, Plan& result) const {
  std::vector<CurvePiece> pieces;
  std::vector<int> chain;
  for (int at = search.goal; at >= 0; at = search.nodes[at].parent) {
    chain.push_back(at);
  }
  std::reverse(chain.begin(), chain.end());
  for (std::size_t i = 1; i < chain.size(); ++i) {
    const Node& n = search.nodes[chain[i]];
    pieces.push_back({n.gear, n.curvature, kStepLength});
  }
  for (const PathPoint& p : search.finish) {
    pieces.push_back({p.gear, p.curvature, p.distance});
  }
  if (search.fromSpot) {
    // Driven the other way in time: the same arcs in the opposite order and gear.
    std::reverse(pieces.begin(), pieces.end());
    for (CurvePiece& piece : pieces) {
      piece.gear = -piece.gear;
    }
  }
  std::vector<PathPoint>& points = result.points;
  points.push_back({start_, pieces.empty() ? 1 : pieces.front().gear, 0, 0});
  for (const CurvePiece& piece : pieces) {
    Pose from = points.back().pose;
    int steps = std::max(1, static_cast<int>(std::round(piece.length / kPathSpacing)));
    for (int i = 1; i <= steps; ++i) {
      Pose p =
          driveArc(from, piece.gear, piece.curvature, piece.length * static_cast<float>(i) / steps);
      float d = points.back().distance + piece.length / steps;
      points.push_back({p, piece.gear, piece.curvature, d});
    }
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
}

bool Planner::plan(Pose start, const Box& spot, Plan& result, std::string& error) {
  result = Plan{};
  if (bodyTouches(start)) {
    error = "the car's start touches an obstacle or an edge";
    return false;
  }
  start_ = start;
  spot_ = spot;
  startSlack_ = std::min(settings_.clearance, bodyClearance(start) - kStartShave);
  coarseColumns_ =
      static_cast<int>(std::ceil(grid_.columns() * OccupancyGrid::kCellSize / kPositionCell));
  coarseRows_ =
      static_cast<int>(std::ceil(grid_.rows() * OccupancyGrid::kCellSize / kPositionCell));

  Search toSpot;
  std::vector<int> spotCells;
  GroundRect target = spot.groundRect();
  for (int r = 0; r < coarseRows_; ++r) {
    for (int c = 0; c < coarseColumns_; ++c) {
      Vec2 centre{grid_.origin().x + (c + 0.5f) * kPositionCell,
                  grid_.origin().y + (r + 0.5f) * kPositionCell};
      GroundRect cell{centre, {{1, 0}, {0, 1}}, {kPositionCell / 2, kPositionCell / 2}};
      if (overlaps(cell, target)) {
        spotCells.push_back(r * coarseColumns_ + c);
      }
    }
  }
  measureDistances(spotCells, toSpot.distance);
  toSpot.ends = parkedPoses();
  toSpot.nodes.push_back({start, 0, 0, -1, 0, 0});
  toSpot.open.push({kHeuristicWeight * heuristic(toSpot, start), 0});

  Search fromSpot;
  fromSpot.fromSpot = true;
  fromSpot.ends = {start};
  auto startFromSpot = [&] {
    int startCell = coarseCellOf(start.point(car_.centreOffset(), 0));
    if (startCell < 0) {
      return;
    }
    measureDistances({startCell}, fromSpot.distance);
    for (const Pose& parked : parkedPoses()) {
      if (bodyClear(parked, settings_.clearance)) {
        fromSpot.open.push({kHeuristicWeight * heuristic(fromSpot, parked),
                            static_cast<int>(fromSpot.nodes.size())});
        fromSpot.nodes.push_back({parked, 0, 0, -1, 0, 0});
      }
    }
  };

  // Turn about, while either may still find a way. Once the search from the start has run out
  // of poses there is no way at all.
  const Search* found = nullptr;
  while (!toSpot.open.empty() &&
         toSpot.expanded + fromSpot.expanded < settings_.maximumExpansions) {
    if (expand(toSpot) && toSpot.goal >= 0) {
      found = &toSpot;
      break;
    }
    if (toSpot.expanded < kFromSpotAfter) {
      continue;
    }
    if (toSpot.expanded == kFromSpotAfter) {
      startFromSpot();
    }
    if (expand(fromSpot) && fromSpot.goal >= 0) {
      found = &fromSpot;
      break;
    }
  }
  result.posesExpanded = toSpot.expanded + fromSpot.expanded;
  if (!found) {
    error = toSpot.open.empty() ? "no way from the start into the parking spot"
                                : "no way into the parking spot found within " +
                                      std::to_string(settings_.maximumExpansions) + " poses";
    return false;
  }
  lastFromSpot_ = found->fromSpot;
  writePath(*found, result);
  return true;
}

}  // namespace game::autopilot
