/*
 * Draws whole numbers from one shared Mersenne Twister. The seed is stored beside the generator so
 * that a reset can restart the same sequence.
 */
#include "platform/core/random.h"

#include <chrono>
#include <limits>
#include <random>

#include "platform/core/class_state.h"

namespace platform {
namespace {

constexpr Random::Seed kFirstSeed = 5489;  // std::mt19937's own default

class RunRandom final : public ClassState {
 public:
  void resetToInitial() override { generator.seed(seed); }

  Random::Seed seed = kFirstSeed;
  std::mt19937 generator{kFirstSeed};
};

RunRandom& runRandom() {
  static RunRandom random;
  return random;
}

}  // namespace

void Random::setSeed(Seed seed) {
  runRandom().seed = seed;
  runRandom().generator.seed(seed);
}

Random::Seed Random::seed() {
  return runRandom().seed;
}

Random::Seed Random::seedFromClock() {
  auto ticks = std::chrono::high_resolution_clock::now().time_since_epoch().count();
  auto wide = static_cast<std::uint64_t>(ticks);
  // Folding the high half into the low lets all 64 bits of the tick count affect the seed.
  return static_cast<Seed>(wide ^ (wide >> 32));
}

int Random::between(int low, int high) {
  // Nothing is drawn here, so the sequence does not advance.
  if (high <= low) {
    return low;
  }
  // Rejection keeps every value equally likely: raw values past the last whole multiple of the
  // span are drawn again.
  std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(high) - low) + 1;
  constexpr std::uint64_t kRawValues = std::uint64_t{std::numeric_limits<std::uint32_t>::max()} + 1;
  // For 1..6 the span is 6 and 2^32 leaves remainder 4, so the top four raw values are redrawn.
  std::uint64_t limit = kRawValues - kRawValues % span;
  std::uint64_t raw = 0;
  do {
    raw = runRandom().generator();
  } while (raw >= limit);
  return static_cast<int>(static_cast<std::int64_t>(low) + static_cast<std::int64_t>(raw % span));
}

}  // namespace platform
