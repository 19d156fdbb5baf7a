#include "platform/core/random.h"

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <vector>

#include "platform/core/engine.h"

namespace platform {
namespace {

std::vector<int> draws(int count, int low, int high) {
  std::vector<int> drawn;
  for (int i = 0; i < count; ++i) {
    drawn.push_back(Random::between(low, high));
  }
  return drawn;
}

TEST(RandomTest, ASeedGivesTheSameDrawsAndAFreshEngineStartsThemAgain) {
  Random::setSeed(42);
  std::vector<int> first = draws(20, 0, 9);
  Random::setSeed(42);
  EXPECT_EQ(draws(20, 0, 9), first);
  {
    Engine engine;
    EXPECT_EQ(draws(20, 0, 9), first) << "a fresh engine draws from the seed again";
  }
  EXPECT_EQ(Random::seed(), 42u);
  Random::setSeed(43);
  EXPECT_NE(draws(20, 0, 9), first);
}

// The draws are our own arithmetic on the generator's raw output, which the standard fixes:
// these values hold with every standard library (a browser build's too).
TEST(RandomTest, TheDrawsOfASeedArePinned) {
  Random::setSeed(5489);
  EXPECT_EQ(draws(8, 0, 3), (std::vector<int>{0, 2, 2, 1, 0, 3, 1, 1}))
      << "the first raw values of std::mt19937(5489), each modulo 4";
}

TEST(RandomTest, EveryValueOfTheRangeComesUpAndNoneBeyondIt) {
  Random::setSeed(7);
  std::array<int, 5> seen{};
  for (int value : draws(2000, -2, 2)) {
    ASSERT_GE(value, -2);
    ASSERT_LE(value, 2);
    ++seen[static_cast<std::size_t>(value + 2)];
  }
  for (int count : seen) {
    EXPECT_GT(count, 300) << "each of five values about 400 times in 2000";
  }
  EXPECT_EQ(Random::between(4, 4), 4);
  EXPECT_EQ(Random::between(4, 1), 4) << "an empty range gives its low end";
  int wide = Random::between(INT_MIN, INT_MAX);
  (void)wide;  // the whole range of int draws without overflow
}

}  // namespace
}  // namespace platform
