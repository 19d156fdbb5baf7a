/*
 * Checks how a raw tilt reading becomes the sideways tilt the game steers by. A table sends
 * readings through an adjustment made of a neutral hold, a dead zone and a sensitivity, and
 * compares the results. Separate tests cover how out-of-range values are fitted and how a reading
 * fed to the input system comes out after a frame, both adjusted and raw.
 */
#include "platform/input/tilt_adjustment.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>

#include "platform/core/engine.h"
#include "platform/input/input.h"
#include "platform/input/input_system.h"

namespace platform {
namespace {

struct TiltCase {
  const char* name;
  TiltAdjustment adjustment;
  float reading;
  float expected;
};

// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the namespace
// of TiltCase; a failing row then prints its name instead of its raw bytes.
void PrintTo(const TiltCase& row, std::ostream* out) {
  *out << row.name;
}

class TiltTable : public ::testing::TestWithParam<TiltCase> {};

// Readings of a phone held in landscape, in g to the right of the screen, and what the game
// steers by once the player's hold is applied.
TEST_P(TiltTable, MapsTheReadingToTheSteeringTilt) {
  const TiltCase& row = GetParam();
  EXPECT_NEAR(row.adjustment.sideways(row.reading), row.expected, 1e-6f);
  Vec3 applied = row.adjustment.apply({row.reading, -0.6f, -0.8f});
  EXPECT_EQ(applied.y, -0.6f);
  EXPECT_EQ(applied.z, -0.8f);
}

// The braces hold neutral, dead zone and sensitivity. In AllThreeToTheRight, 0.4 less the hold of
// 0.2 leaves 0.2, less the dead zone leaves 0.1; dividing by the remaining range of 0.9 and
// doubling gives about 0.222.
INSTANTIATE_TEST_SUITE_P(
    Readings, TiltTable,
    ::testing::Values(TiltCase{"DefaultPassesSmallTilt", {}, 0.3f, 0.3f},
                      TiltCase{"DefaultPassesLeftTilt", {}, -0.8f, -0.8f},
                      TiltCase{"DefaultPassesAShake", {}, 1.4f, 1.4f},
                      TiltCase{"DoubleSensitivity", {0, 0, 2}, 0.3f, 0.6f},
                      TiltCase{"DoubleSensitivityStopsAtFullTilt", {0, 0, 2}, 0.7f, 1.0f},
                      TiltCase{"DoubleSensitivityStopsAtFullTiltLeft", {0, 0, 2}, -0.7f, -1.0f},
                      TiltCase{"HalfSensitivity", {0, 0, 0.5f}, 0.8f, 0.4f},
                      TiltCase{"InsideTheDeadZone", {0, 0.1f, 1}, 0.05f, 0},
                      TiltCase{"AtTheEdgeOfTheDeadZone", {0, 0.1f, 1}, -0.1f, 0},
                      TiltCase{"BeyondTheDeadZoneGrowsFromZero", {0, 0.1f, 1}, 0.55f, 0.5f},
                      TiltCase{"FullTiltStaysFullTilt", {0, 0.1f, 1}, 1.0f, 1.0f},
                      TiltCase{"TheCalibratedHoldIsLevel", {0.2f, 0, 1}, 0.2f, 0},
                      TiltCase{"RightOfTheCalibratedHold", {0.2f, 0, 1}, 0.5f, 0.3f},
                      TiltCase{"LeftOfTheCalibratedHold", {0.2f, 0, 1}, -0.1f, -0.3f},
                      TiltCase{"AllThreeNearTheHold", {0.2f, 0.1f, 2}, 0.25f, 0},
                      TiltCase{"AllThreeToTheRight", {0.2f, 0.1f, 2}, 0.4f, 0.1f / 0.9f * 2},
                      TiltCase{"AllThreeToTheLeft", {0.2f, 0.1f, 2}, 0.0f, -0.1f / 0.9f * 2}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TiltAdjustment, OutOfRangeOrBrokenValuesAreFittedToSafeOnes) {
  TiltAdjustment wild{-3, std::nanf(""), 5};
  TiltAdjustment fitted = wild.fitted();
  EXPECT_EQ(fitted.neutral, -TiltAdjustment::kFullTilt);
  EXPECT_EQ(fitted.deadZone, 0);
  EXPECT_EQ(fitted.sensitivity, TiltAdjustment::kMaxSensitivity);
  // The extra parentheses keep the macro from splitting its arguments at the commas inside the
  // braces.
  EXPECT_EQ((TiltAdjustment{0, 0.9f, 0.1f}.fitted()),
            (TiltAdjustment{0, TiltAdjustment::kMaxDeadZone, TiltAdjustment::kMinSensitivity}));
}

// Every reading the game gets goes through the adjustment, whoever fed it; calibration reads
// the raw hold. A fresh engine starts with the default again.
TEST(TiltAdjustment, TheInputSystemAppliesItToEveryReading) {
  {
    Engine engine;
    InputSystem& input = InputSystem::current();
    input.setTiltAdjustment({0.1f, 0, 2});
    input.feed().setAcceleration({0.3f, 0, -1});
    engine.runFrame();
    // (0.3 - 0.1) * 2 = 0.4, while the raw value keeps the 0.3 that was fed.
    EXPECT_FLOAT_EQ(Input::acceleration().x, 0.4f);
    EXPECT_FLOAT_EQ(Input::rawAcceleration().x, 0.3f);
    input.setTiltAdjustment({0, 0, 9});
    EXPECT_EQ(input.tiltAdjustment().sensitivity, TiltAdjustment::kMaxSensitivity);
  }
  Engine fresh;
  EXPECT_EQ(InputSystem::current().tiltAdjustment(), TiltAdjustment{});
}

}  // namespace
}  // namespace platform
