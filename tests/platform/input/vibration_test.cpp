/*
 * Checks which vibration pulses reach a player callback and which are counted. The fixture
 * installs a callback that records pulses in a vector, and the tests switch vibration on, send
 * pulses and compare the record with the running count.
 */
#include "platform/input/vibration.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/core/engine.h"

namespace platform {
namespace {

struct VibrationTest : ::testing::Test {
  Engine engine;
  std::vector<VibrationPulse> played;

  VibrationTest() {
    Vibration::setPlayer([this](const VibrationPulse& pulse) { played.push_back(pulse); });
  }
  // The callback holds a pointer to this fixture, so it must be removed before the fixture and its
  // vector go away.
  ~VibrationTest() override { Vibration::setPlayer(nullptr); }
};

TEST_F(VibrationTest, PulsesReachThePlayerOnlyWhileTurnedOn) {
  Vibration::pulse({1, 100});
  EXPECT_TRUE(played.empty()) << "off until the game turns it on";
  EXPECT_EQ(Vibration::pulsesGiven(), 0);

  Vibration::setEnabled(true);
  Vibration::pulse({0.6f, 120});
  // Both values are too large: strength comes out as 1 and the length as kMaxMilliseconds.
  Vibration::pulse({4, 90000});
  Vibration::pulse({1, 0});
  Vibration::pulse({-1, 100});
  ASSERT_EQ(played.size(), 2u) << "a pulse of no length or strength is nothing";
  EXPECT_FLOAT_EQ(played[0].strength, 0.6f);
  EXPECT_EQ(played[0].milliseconds, 120);
  EXPECT_EQ(played[1].strength, 1);
  EXPECT_EQ(played[1].milliseconds, Vibration::kMaxMilliseconds);
  EXPECT_EQ(Vibration::pulsesGiven(), 2);
}

TEST_F(VibrationTest, WithoutAPlayerAPulseIsOnlyCountedAndAFreshEngineStartsOff) {
  Vibration::setPlayer(nullptr);
  EXPECT_FALSE(Vibration::hasPlayer());
  Vibration::setEnabled(true);
  Vibration::pulse({1, 50});
  EXPECT_EQ(Vibration::pulsesGiven(), 1);
  Engine fresh;
  EXPECT_FALSE(Vibration::enabled());
  EXPECT_EQ(Vibration::pulsesGiven(), 0);
}

}  // namespace
}  // namespace platform
