#pragma once

// The one source of chance of a run. Every draw the game makes comes from here, so a run is
// fixed by its seed and its input: the executable sets the seed (its --seed, the seed of the
// input file it replays, or the clock) and writes it into its recording and its report. A fresh
// engine starts the draws again from the seed, so each test starts from the same draws.
//
// The draws are made by our own code from the Mersenne Twister's raw output, whose sequence
// the C++ standard fixes, so a seed gives the same draws with every standard library.

#include <cstdint>

namespace platform {

class Random {
 public:
  using Seed = std::uint32_t;

  // Starts the draws again from `seed`; every later fresh engine starts from it too.
  static void setSeed(Seed seed);
  static Seed seed();
  // A seed from the clock, for a run that was given none.
  static Seed seedFromClock();

  // A whole number from `low` to `high`, both included; `low` when `high` < `low`.
  static int between(int low, int high);
};

}  // namespace platform
