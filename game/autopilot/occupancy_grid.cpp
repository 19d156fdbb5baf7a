/*
 * Rasterises a course into cells and works out how far each lies from trouble. The constructor
 * does all the work in a fixed order: ground heights first, then obstacles and edges, which are
 * both judged against those heights, and last the clearances, which need the finished blocked
 * marks. Afterwards the grid is only read. Boxes are sampled at cell centres, and a height of NaN
 * stands for no ground throughout.
 */
#include "game/autopilot/occupancy_grid.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace game::autopilot {
namespace {

using platform::Vec2;

// Stands for infinity in `bounds`; it must stay beyond any crossing point that meet() can return.
constexpr double kFar = 1e20;

// The squared distance transform of one line (Felzenszwalb and Huttenlocher): `out[i]` is the
// least of `in[j] + (i - j)^2` over all j.
void distanceLine(const std::vector<double>& in, std::vector<double>& out, std::vector<int>& sites,
                  std::vector<double>& bounds) {
  int n = static_cast<int>(in.size());
  // Where the parabolas rooted at q and p cross: left of it p is lower, right of it q is, given q
  // > p.
  auto meet = [&](int q, int p) {
    return ((in[q] + double(q) * q) - (in[p] + double(p) * p)) / (2.0 * (q - p));
  };
  int k = 0;
  sites[0] = 0;
  bounds[0] = -kFar;
  bounds[1] = kFar;
  for (int q = 1; q < n; ++q) {
    double s = meet(q, sites[k]);
    // The newest parabola undercuts the last one over its whole stretch, so that one is dropped.
    // The loop ends at the first site at the latest, because its bound is -kFar.
    while (s <= bounds[k]) {
      --k;
      s = meet(q, sites[k]);
    }
    ++k;
    sites[k] = q;
    bounds[k] = s;
    bounds[k + 1] = kFar;
  }
  k = 0;
  for (int q = 0; q < n; ++q) {
    // `k` never moves back as q rises, which keeps the sweep linear. An input of {0, 1e12, 1e12}
    // comes out as {0, 1, 4}, all measured from the first cell.
    while (bounds[k + 1] < q) {
      ++k;
    }
    double d = q - sites[k];
    out[q] = d * d + in[sites[k]];
  }
}

}  // namespace

OccupancyGrid::OccupancyGrid(const Course& course, float headroom) : headroom_(headroom) {
  float minX = std::numeric_limits<float>::max();
  float minZ = minX;
  float maxX = -minX;
  float maxZ = -minX;
  std::vector<Box> ground = course.surfaces;
  ground.insert(ground.end(), course.floors.begin(), course.floors.end());
  for (const Box& surface : ground) {
    auto b = surface.groundBounds();
    minX = std::min(minX, b[0]);
    minZ = std::min(minZ, b[1]);
    maxX = std::max(maxX, b[2]);
    maxZ = std::max(maxZ, b[3]);
  }
  // Without any ground the limits still hold their huge starting values; zeros leave a small grid
  // made of border alone, all of it blocked.
  if (ground.empty()) {
    minX = minZ = maxX = maxZ = 0;
  }
  origin_ = {minX - kBorder, minZ - kBorder};
  columns_ = static_cast<int>(std::ceil((maxX - minX + 2 * kBorder) / kCellSize));
  rows_ = static_cast<int>(std::ceil((maxZ - minZ + 2 * kBorder) / kCellSize));
  std::size_t cells = static_cast<std::size_t>(columns_) * rows_;
  height_.assign(cells, std::numeric_limits<float>::quiet_NaN());
  blocked_.assign(cells, 0);
  // layGround() must come first, since the next two steps read `height_`, and measureClearance()
  // last, since a cell blocked after it would not show in the clearances.
  layGround(course);
  placeObstacles(course);
  markEdges();
  measureClearance();
}

Vec2 OccupancyGrid::cellCentre(int column, int row) const {
  return {origin_.x + (static_cast<float>(column) + 0.5f) * kCellSize,
          origin_.y + (static_cast<float>(row) + 0.5f) * kCellSize};
}

float OccupancyGrid::distanceToBlocked(Vec2 point, float within) const {
  int column = 0;
  int row = 0;
  if (!cellOf(point, column, row) || blocked_[index(column, row)]) {
    return 0;
  }
  // Rounded up so that no cell nearer than `within` is missed: 0.25 m looks 3 cells each way.
  int reach = static_cast<int>(std::ceil(within / kCellSize));
  float nearest = within;
  for (int r = std::max(0, row - reach); r <= std::min(rows_ - 1, row + reach); ++r) {
    for (int c = std::max(0, column - reach); c <= std::min(columns_ - 1, column + reach); ++c) {
      if (!blocked_[index(c, r)]) {
        continue;
      }
      Vec2 centre = cellCentre(c, r);
      // Distance to the square's side, not its centre: a blocked centre 0.3 m away in the same row
      // gives 0.25. Within the square's width the term is 0.
      float dx = std::max(0.0f, std::fabs(point.x - centre.x) - kCellSize / 2);
      float dy = std::max(0.0f, std::fabs(point.y - centre.y) - kCellSize / 2);
      nearest = std::min(nearest, std::sqrt(dx * dx + dy * dy));
    }
  }
  return nearest;
}

// Every cell takes the height of the highest drivable surface top above it.
void OccupancyGrid::layGround(const Course& course) {
  std::vector<std::uint8_t> floorOnTop(height_.size(), 0);
  auto lay = [&](const Box& surface, bool isFloor) {
    auto b = surface.groundBounds();
    int c0 = 0, r0 = 0, c1 = 0, r1 = 0;
    cellOf({std::max(b[0], origin_.x), std::max(b[1], origin_.y)}, c0, r0);
    // The far corner is held half a cell inside the grid, because cellOf() refuses a point on the
    // far edge itself.
    cellOf({std::min(b[2], origin_.x + columns_ * kCellSize - kCellSize / 2),
            std::min(b[3], origin_.y + rows_ * kCellSize - kCellSize / 2)},
           c1, r1);
    for (int row = r0; row <= r1; ++row) {
      for (int column = c0; column <= c1; ++column) {
        Vec2 centre = cellCentre(column, row);
        float bottom = 0;
        float top = 0;
        if (!surface.verticalSpan(centre.x, centre.y, bottom, top) || top > kHighestSurface) {
          continue;
        }
        float& height = height_[index(column, row)];
        if (std::isnan(height) || top > height) {
          height = top;
          floorOnTop[index(column, row)] = isFloor ? 1 : 0;
        }
      }
    }
  };
  // Surfaces go before floors, and a later box must be strictly higher to take a cell. Where a
  // deck and a floor are level the deck keeps it, and the cell stays open inside a no-floor zone.
  for (const Box& surface : course.surfaces) {
    lay(surface, false);
  }
  for (const Box& surface : course.floors) {
    lay(surface, true);
  }
  for (const GroundRect& zone : course.noFloorZones) {
    for (int row = 0; row < rows_; ++row) {
      for (int column = 0; column < columns_; ++column) {
        // A rectangle without size, so the test asks whether the cell's centre lies in the zone.
        GroundRect cell{cellCentre(column, row), {{1, 0}, {0, 1}}, {0, 0}};
        if (floorOnTop[index(column, row)] && overlaps(cell, zone)) {
          blocked_[index(column, row)] = 1;
        }
      }
    }
  }
  for (std::size_t i = 0; i < height_.size(); ++i) {
    if (std::isnan(height_[i])) {
      blocked_[i] = 1;
    }
  }
}

void OccupancyGrid::placeObstacles(const Course& course) {
  constexpr float kResting = 0.02f;  // an obstacle part this close above the ground rests on it
  for (const Box& obstacle : course.obstacles) {
    auto b = obstacle.groundBounds();
    int c0 = 0, r0 = 0, c1 = 0, r1 = 0;
    // Clamping keeps the part of an obstacle that overlaps the grid. One wholly outside still
    // fails cellOf() at one of its corners and is skipped.
    if (!cellOf({std::max(b[0], origin_.x), std::max(b[1], origin_.y)}, c0, r0) ||
        !cellOf({std::min(b[2], origin_.x + columns_ * kCellSize - kCellSize / 2),
                 std::min(b[3], origin_.y + rows_ * kCellSize - kCellSize / 2)},
                c1, r1)) {
      continue;
    }
    for (int row = r0; row <= r1; ++row) {
      for (int column = c0; column <= c1; ++column) {
        Vec2 centre = cellCentre(column, row);
        float bottom = 0;
        float top = 0;
        if (!obstacle.verticalSpan(centre.x, centre.y, bottom, top)) {
          continue;
        }
        float ground = height_[index(column, row)];
        // Blocks only what the car's body would meet. Over ground at 0 with a headroom of 2.2, a
        // beam from 1.8 up blocks, one from 2.5 up is passed under, and a plate with its top at
        // 0.01 is driven over.
        if (std::isnan(ground) || (top > ground + kResting && bottom < ground + headroom_)) {
          blocked_[index(column, row)] = 1;
        }
      }
    }
  }
}

void OccupancyGrid::markEdges() {
  std::vector<std::uint8_t> edge(blocked_.size(), 0);
  for (int row = 0; row < rows_; ++row) {
    for (int column = 0; column < columns_; ++column) {
      float here = height_[index(column, row)];
      if (std::isnan(here)) {
        continue;
      }
      // Looking only at the next column and the next row compares each pair of neighbours once.
      const int neighbours[2][2] = {{column + 1, row}, {column, row + 1}};
      for (const auto& n : neighbours) {
        if (n[0] >= columns_ || n[1] >= rows_) {
          continue;
        }
        float there = height_[index(n[0], n[1])];
        // The drop is blocked, the brink is not: a wheel may run along a deck's edge.
        if (!std::isnan(there) && std::fabs(here - there) > kEdgeStep) {
          // The lower cell takes the mark: beside a deck at 0.3, ground at 0 is blocked and the
          // deck's own cell stays as it was.
          edge[here < there ? index(column, row) : index(n[0], n[1])] = 1;
        }
      }
    }
  }
  for (std::size_t i = 0; i < edge.size(); ++i) {
    blocked_[i] |= edge[i];
  }
}

void OccupancyGrid::measureClearance() {
  std::size_t cells = blocked_.size();
  std::vector<double> squared(cells);
  for (std::size_t i = 0; i < cells; ++i) {
    // Far, yet small enough that sums of it stay exact.
    squared[i] = blocked_[i] ? 0 : 1e12;
  }
  int longest = std::max(columns_, rows_);
  // `sites` and `bounds` are sized once for the longer direction, with one extra bound for the end
  // of the last stretch; only `in` and `out` shrink to the line, as distanceLine() takes its
  // length from `in`.
  std::vector<double> in(longest), out(longest), bounds(longest + 1);
  std::vector<int> sites(longest);
  auto pass = [&](int lines, int length, auto at) {
    in.resize(length);
    out.resize(length);
    for (int line = 0; line < lines; ++line) {
      for (int i = 0; i < length; ++i) {
        in[i] = squared[at(line, i)];
      }
      distanceLine(in, out, sites, bounds);
      for (int i = 0; i < length; ++i) {
        squared[at(line, i)] = out[i];
      }
    }
  };
  // Rows first, then columns over that result, which together give the true straight-line
  // distance. A blocked cell 3 columns and 4 rows away leaves 9 after the first pass and 9 + 16 =
  // 25 after the second.
  pass(rows_, columns_, [&](int row, int column) { return index(column, row); });
  pass(columns_, rows_, [&](int column, int row) { return index(column, row); });
  // Centre to centre, less a cell: the nearest blocked cell's edge may be that much nearer.
  clearance_.resize(cells);
  // From that 25 the root is 5 cells, less one is 4, so 0.4 m. An open cell right beside a blocked
  // one also gets 0, so a clearance of 0 does not by itself mean blocked.
  for (std::size_t i = 0; i < cells; ++i) {
    clearance_[i] =
        blocked_[i] ? 0
                    : std::max(0.0f, static_cast<float>(std::sqrt(squared[i]) - 1.0) * kCellSize);
  }
}

}  // namespace game::autopilot
