/*
 * Adds up the stored ratings, compares the sum with the stored total and overwrites the total when
 * they differ; the ratings themselves are left alone.
 */
#include "game/state/star_total.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

#include "game/state/custom_player_prefs.h"
#include "platform/core/log.h"
#include "platform/store/progress.h"

namespace game {
namespace {

constexpr int kFirstRatedLevel = 1;
constexpr int kLastRatedLevel = 45;

}  // namespace

bool repairStarTotal() {
  // Summed in 64 bits because stored values are not range-checked: two ratings of 2147483647 would
  // already overflow an int. The clamp below brings the sum back into int range.
  std::int64_t sum = 0;
  for (int level = kFirstRatedLevel; level <= kLastRatedLevel; ++level) {
    sum += platform::Progress::getInt(keys::starKey(level), 0);
  }
  int ratings = static_cast<int>(std::clamp<std::int64_t>(sum, std::numeric_limits<int>::min(),
                                                          std::numeric_limits<int>::max()));
  std::string_view totalKey = CustomPlayerPrefs::PlayerStarAmount();
  int total = platform::Progress::getInt(totalKey, 0);
  // Equal totals leave before the write and the warning.
  if (total == ratings) {
    return false;
  }
  platform::Progress::setInt(totalKey, ratings);
  platform::Log::warning("Star total " + std::to_string(total) +
                         " disagreed with the level ratings; set to their sum " +
                         std::to_string(ratings));
  return true;
}

}  // namespace game
