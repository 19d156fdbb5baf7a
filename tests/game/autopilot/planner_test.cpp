#include "game/autopilot/planner.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "game/autopilot/occupancy_grid.h"
#include "tests/game/autopilot/fixture_courses.h"

namespace game::autopilot {
namespace {

constexpr float kHalfPi = platform::kPi / 2;

CarShape vantorLike() {
  CarShape car;
  car.width = 1.72f;
  car.length = 4.3f;
  car.rearOverhang = 0.85f;
  car.wheelbase = 2.6f;
  return car;
}

// A walled yard 7 wide and 10 long with a pocket opening to its left, right beside the car:
// the car faces along the yard, far too short to swing round into the pocket in one go.
Course yardWithPocket() {
  using namespace fixture;
  Course course;
  course.surfaces.push_back(floor(-12, -8, 6, 8));
  course.obstacles = {wall(-3.5f, -5, 3.5f, -5),      wall(-3.5f, 5, 3.5f, 5),
                      wall(3.5f, -5, 3.5f, 5),        wall(-3.5f, -5, -3.5f, -1.8f),
                      wall(-3.5f, 1.8f, -3.5f, 5),    wall(-9.5f, -1.8f, -3.5f, -1.8f),
                      wall(-9.5f, 1.8f, -3.5f, 1.8f), wall(-9.5f, -1.8f, -9.5f, 1.8f)};
  course.parkingSpot = spot(-8.6f, 0, -90);
  return course;
}

// The path leaves from the start, runs on without a jump, keeps the clearance and ends in the
// spot.
void expectClearPathIntoSpot(const Plan& plan, const Planner& planner, const Pose& start,
                             const Box& spot, float clearance) {
  ASSERT_GT(plan.points.size(), 1u);
  EXPECT_LT(platform::Vec2::distance(plan.points.front().pose.position(), start.position()), 0.01f);
  EXPECT_TRUE(planner.reachesSpot(plan.points.back().pose, spot));
  for (std::size_t i = 0; i < plan.points.size(); ++i) {
    const PathPoint& p = plan.points[i];
    ASSERT_GE(planner.bodyClearance(p.pose), clearance - 0.02f)
        << "at " << p.pose.x << ", " << p.pose.y << " after " << p.distance << " m";
    if (i > 0) {
      ASSERT_LT(platform::Vec2::distance(p.pose.position(), plan.points[i - 1].pose.position()),
                0.15f)
          << "after " << p.distance << " m";
    }
  }
  EXPECT_GE(plan.leastClearance, clearance - 0.02f);
}

TEST(Planner, TurnsRoundInATightYardWithTheGearChanged) {
  Course course = yardWithPocket();
  OccupancyGrid grid(course);
  CarShape car = vantorLike();
  Planner planner(grid, car);
  Pose start{0, -1.3f, kHalfPi};
  Plan plan;
  std::string error;
  ASSERT_TRUE(planner.plan(start, course.parkingSpot, plan, error)) << error;
  expectClearPathIntoSpot(plan, planner, start, course.parkingSpot, PlannerSettings{}.clearance);
  EXPECT_GE(plan.directionChanges, 1);
}

// A corridor 3 wide runs east into the spot from a yard at its west end. Halfway along, a gap
// in its south wall opens onto the south yard where the car starts, facing it: wide enough for
// the car, not for the car and its clearance. The way is round by the corridor's west end.
Course corridorWithANarrowSideGap() {
  using namespace fixture;
  Course course;
  course.surfaces.push_back(floor(-14, -14, 14, 14));
  course.obstacles = {wall(-4, 1.5f, 13, 1.5f), wall(-4, -1.5f, 4.8f, -1.5f),
                      wall(7, -1.5f, 13, -1.5f), wall(13, -1.5f, 13, 1.5f)};
  course.parkingSpot = spot(12.1f, 0, 90);
  return course;
}

TEST(Planner, GoesTheLongWayRoundAGapTooNarrowToPass) {
  Course course = corridorWithANarrowSideGap();
  OccupancyGrid grid(course);
  CarShape car = vantorLike();
  PlannerSettings settings;
  settings.maximumExpansions = 20000;
  Planner planner(grid, car, settings);
  Pose start{5.9f, -8, kHalfPi};
  Plan plan;
  std::string error;
  ASSERT_TRUE(planner.plan(start, course.parkingSpot, plan, error)) << error;
  expectClearPathIntoSpot(plan, planner, start, course.parkingSpot, settings.clearance);
}

TEST(Planner, ParksStraightAheadWithoutReversing) {
  using namespace fixture;
  Course course;
  course.surfaces.push_back(floor(-5, -5, 5, 20));
  course.obstacles = {wall(-2.5f, -5, -2.5f, 16), wall(2.5f, -5, 2.5f, 16),
                      wall(-2.5f, 16, 2.5f, 16)};
  course.parkingSpot = spot(0, 14, 0);
  OccupancyGrid grid(course);
  Planner planner(grid, vantorLike());
  Plan plan;
  std::string error;
  Pose start{0, -3.3f, kHalfPi};
  ASSERT_TRUE(planner.plan(start, course.parkingSpot, plan, error)) << error;
  expectClearPathIntoSpot(plan, planner, start, course.parkingSpot, PlannerSettings{}.clearance);
  EXPECT_EQ(plan.directionChanges, 0);
  EXPECT_EQ(plan.points.back().gear, 1);
  EXPECT_NEAR(plan.length, 14 - 0.4f - 0.25f - 3.45f + 3.3f, 1.0f);
}

// The driver's record of how close it came is the true gap to within the grid's half cell (the
// wall's cells reach up to that much past its face), and never less than what the search judged.
TEST(Planner, MeasuresTheGapBesideAWall) {
  using namespace fixture;
  Course course;
  course.surfaces.push_back(floor(-6, -6, 6, 6));
  course.obstacles = {wall(2.5f, -5, 2.5f, 5)};  // its face at x = 2.35
  course.parkingSpot = spot(0, 4, 0);
  OccupancyGrid grid(course);
  CarShape car = vantorLike();
  Planner planner(grid, car);
  for (float gap : {0.1f, 0.25f, 0.3f, 0.45f, 0.8f}) {
    for (float turned : {0.0f, 0.05f}) {
      // Facing along the wall, its right side `gap` from the face; turned left, the right
      // rear corner comes nearer.
      Pose pose{2.35f - gap - car.width / 2, -1, kHalfPi + turned};
      float nearest =
          gap - car.rearOverhang * std::sin(turned) + car.width / 2 * (1 - std::cos(turned));
      float measured = planner.measuredClearance(pose);
      EXPECT_NEAR(measured, nearest, OccupancyGrid::kCellSize / 2 + 0.02f)
          << "gap " << gap << ", turned " << turned;
      EXPECT_GE(measured, planner.bodyClearance(pose)) << "gap " << gap << ", turned " << turned;
    }
  }
}

TEST(Planner, RefusesACourseWithNoWayThrough) {
  Course course = yardWithPocket();
  // Close the pocket's mouth.
  course.obstacles.push_back(fixture::wall(-3.5f, -1.8f, -3.5f, 1.8f));
  OccupancyGrid grid(course);
  Planner planner(grid, vantorLike());
  Plan plan;
  std::string error;
  EXPECT_FALSE(planner.plan({0, -1.3f, kHalfPi}, course.parkingSpot, plan, error));
  EXPECT_EQ(error, "no way from the start into the parking spot");
}

TEST(Planner, RefusesAStartInsideAnObstacle) {
  Course course = yardWithPocket();
  OccupancyGrid grid(course);
  Planner planner(grid, vantorLike());
  Plan plan;
  std::string error;
  EXPECT_FALSE(planner.plan({3.0f, -1.3f, kHalfPi}, course.parkingSpot, plan, error));
  EXPECT_EQ(error, "the car's start touches an obstacle or an edge");
}

}  // namespace
}  // namespace game::autopilot
