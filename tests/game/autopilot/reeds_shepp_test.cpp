#include "game/autopilot/reeds_shepp.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

namespace game::autopilot {
namespace {

constexpr float kPi = platform::kPi;

float shortest(const std::vector<Curve>& curves) {
  float best = 1e9f;
  for (const Curve& c : curves) {
    best = std::min(best, curveLength(c));
  }
  return best;
}

TEST(ReedsShepp, KnownShortestCurves) {
  struct Case {
    const char* name;
    Pose to;
    float length;
    int gearChanges;
  };
  // Turning radius 2 (curvature 0.5).
  const Case cases[] = {
      {"straight ahead", {5, 0, 0}, 5, 0},
      {"straight back", {-3, 0, 0}, 3, 0},
      {"quarter turn left", {2, 2, kPi / 2}, kPi, 0},
      {"quarter turn right, backwards", {-2, -2, kPi / 2}, kPi, 0},
  };
  for (const Case& c : cases) {
    std::vector<Curve> curves = reedsSheppCurves({0, 0, 0}, c.to, 0.5f);
    ASSERT_FALSE(curves.empty()) << c.name;
    auto best = std::min_element(curves.begin(), curves.end(), [](const Curve& a, const Curve& b) {
      return curveLength(a) < curveLength(b);
    });
    EXPECT_NEAR(curveLength(*best), c.length, 1e-3) << c.name;
    EXPECT_EQ(curveGearChanges(*best), c.gearChanges) << c.name;
  }
}

// Every pose can be reached, so every goal must have a curve; each found curve ends at its goal
// (reedsSheppCurves drives it and keeps only those that do) and is no shorter than the beeline.
TEST(ReedsShepp, ReachesEveryPose) {
  std::mt19937 random(15);
  std::uniform_real_distribution<float> place(-12, 12);
  std::uniform_real_distribution<float> turn(-kPi, kPi);
  for (int i = 0; i < 500; ++i) {
    Pose from{place(random), place(random), turn(random)};
    Pose to{place(random), place(random), turn(random)};
    std::vector<Curve> curves = reedsSheppCurves(from, to, 0.25f);
    ASSERT_FALSE(curves.empty()) << "from " << from.x << ", " << from.y << ", " << from.heading
                                 << " to " << to.x << ", " << to.y << ", " << to.heading;
    EXPECT_GE(shortest(curves), std::hypot(to.x - from.x, to.y - from.y) - 1e-3f);
  }
}

}  // namespace
}  // namespace game::autopilot
