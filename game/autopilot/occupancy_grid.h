#pragma once

// The ground of a course cut into small square cells, each either open or blocked, and for
// every cell its distance to the nearest blocked one. A cell is blocked when an obstacle stands
// on it, when no surface lies under it, or when it sits on an edge: a step between neighbouring
// cells too tall for a wheel: the cell below such a step, as the drop beside a raised plank.
// Moving barriers are left open: the driver waits for them instead.

#include <cstdint>
#include <vector>

#include "game/autopilot/course.h"
#include "platform/core/math.h"

namespace game::autopilot {

class OccupancyGrid {
 public:
  static constexpr float kCellSize = 0.1f;
  // A taller step between neighbouring cells is an edge no wheel should cross.
  static constexpr float kEdgeStep = 0.12f;
  // A surface whose top is higher than this is not driven on (it is a wall to the car).
  static constexpr float kHighestSurface = 0.8f;
  // Obstacle parts higher than this above the ground pass over a car, unless it is told its
  // own height.
  static constexpr float kHeadroom = 2.2f;
  // Open ground kept round the course's surfaces, so the edge of the grid is blocked.
  static constexpr float kBorder = 1.0f;

  explicit OccupancyGrid(const Course& course, float headroom = kHeadroom);

  // Metres from `point` to the nearest blocked cell: 0 on a blocked cell, a little less than
  // the true distance elsewhere (the grid's coarseness counts against the car).
  // Inline: the planner asks this some millions of times a plan.
  float clearance(platform::Vec2 point) const {
    int column = 0;
    int row = 0;
    return cellOf(point, column, row) ? clearance_[index(column, row)] : 0;
  }
  bool blocked(platform::Vec2 point) const {
    int column = 0;
    int row = 0;
    return !cellOf(point, column, row) || blocked_[index(column, row)] != 0;
  }

  // The exact distance from `point` to the nearest blocked cell's square, looking no further
  // than `within` (returned when none is nearer): for measuring, not for searching.
  float distanceToBlocked(platform::Vec2 point, float within) const;

  int columns() const { return columns_; }
  int rows() const { return rows_; }
  platform::Vec2 origin() const { return origin_; }
  // The column and row of a point; false when it lies off the grid.
  bool cellOf(platform::Vec2 point, int& column, int& row) const {
    float cx = (point.x - origin_.x) / kCellSize;
    float cy = (point.y - origin_.y) / kCellSize;
    // Compared before the cast, so that points far off the grid do not overflow it.
    if (!(cx >= 0 && cy >= 0 && cx < static_cast<float>(columns_) &&
          cy < static_cast<float>(rows_))) {
      return false;
    }
    column = static_cast<int>(cx);  // truncation is the floor for the non-negative
    row = static_cast<int>(cy);
    return true;
  }
  platform::Vec2 cellCentre(int column, int row) const;
  bool blockedCell(int column, int row) const { return blocked_[index(column, row)] != 0; }
  float cellClearance(int column, int row) const { return clearance_[index(column, row)]; }

 private:
  int index(int column, int row) const { return row * columns_ + column; }
  void layGround(const Course& course);
  void placeObstacles(const Course& course);
  void markEdges();
  void measureClearance();

  float headroom_;
  platform::Vec2 origin_;  // the corner of cell (0, 0)
  int columns_ = 0;
  int rows_ = 0;
  std::vector<float> height_;  // NaN where no surface lies
  std::vector<std::uint8_t> blocked_;
  std::vector<float> clearance_;
};

}  // namespace game::autopilot
