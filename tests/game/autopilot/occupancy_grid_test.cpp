#include "game/autopilot/occupancy_grid.h"

#include <gtest/gtest.h>

#include "tests/game/autopilot/fixture_courses.h"

namespace game::autopilot {
namespace {

// A floor with a raised plank on it: a ramp up, a deck 3 wide and 0.5 high, a ramp down.
Course plankCourse() {
  Course course;
  course.surfaces.push_back(fixture::floor(-10, -5, 10, 30));
  course.surfaces.push_back(Box::standing({0, 0.25f, 10}, {3, 0.5f, 12}));
  course.surfaces.push_back(
      Box::rotated({0, 0.25f, 2}, {3, 0.02f, 4.03f}, platform::Quat::euler(-7.125f, 0, 0)));
  course.surfaces.push_back(
      Box::rotated({0, 0.25f, 18}, {3, 0.02f, 4.03f}, platform::Quat::euler(7.125f, 0, 0)));
  course.obstacles.push_back(Box::standing({5, 0.35f, 0}, {0.4f, 0.7f, 0.4f}));  // a cone
  return course;
}

TEST(OccupancyGrid, BlocksObstaclesEdgesAndTheVoid) {
  OccupancyGrid grid(plankCourse());
  struct Case {
    const char* what;
    platform::Vec2 at;
    bool blocked;
  };
  const Case cases[] = {
      {"open floor", {-6, 10}, false},
      {"the deck's middle", {0, 10}, false},
      {"the ramp up, halfway", {0, 2}, false},
      {"the deck's brink", {1.45f, 10}, false},
      {"the floor beside the deck", {1.55f, 10}, true},
      {"the ramp's side near its top", {1.5f, 3.5f}, true},
      {"the cone", {5, 0}, true},
      {"beyond the floor", {-10.5f, 10}, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(grid.blocked(c.at), c.blocked) << c.what;
  }
}

TEST(OccupancyGrid, ClearanceIsTheDistanceToTheNearestBlockedCell) {
  OccupancyGrid grid(plankCourse());
  // Half the deck's width, less the grid's own allowance.
  EXPECT_NEAR(grid.clearance({0, 10}), 1.5f, 0.15f);
  // The cone's side is 0.2 from its centre.
  EXPECT_NEAR(grid.clearance({7, 0}), 1.8f, 0.15f);
  EXPECT_EQ(grid.clearance({5, 0}), 0);
}

}  // namespace
}  // namespace game::autopilot
