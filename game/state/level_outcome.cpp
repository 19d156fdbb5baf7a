/*
 * Assembles a run summary on demand from three sources: the stored level index, the crash counter
 * kept here and the live level controller. The counter is the one piece of state held here; it
 * grows through countCrash and outlives a level until resetCrashCount clears it.
 */
#include "game/state/level_outcome.h"

#include <algorithm>
#include <limits>

#include "game/state/custom_player_prefs.h"
#include "game/state/level_controls.h"
#include "platform/store/progress.h"

namespace game {
namespace {

platform::ClassWide<int> crashCount{0};

}  // namespace

std::string_view outcomeName(Outcome outcome) {
  switch (outcome) {
    case Outcome::won:
      return "won";
    case Outcome::lost:
      return "lost";
    case Outcome::running:
      break;
  }
  return "running";
}

LevelOutcome currentOutcome() {
  LevelOutcome summary;
  // A stored index no level has still reports without wrapping round.
  summary.level = std::min(platform::Progress::getInt(keys::kLevelNumber),
                           std::numeric_limits<int>::max() - 1) +
                  1;
  summary.crashes = crashCount;
  const LevelControls* level = LevelControls::current.get().get();
  // Level number and crashes are already filled in, so they are reported even when no controller
  // lives.
  if (!level) {
    return summary;
  }
  summary.stars = level->CurrentStars;
  switch (level->levelEnd()) {
    case LevelEnd::gameOver:
      summary.outcome = Outcome::lost;
      break;
    case LevelEnd::levelComplete:
      summary.outcome = Outcome::won;
      break;
    case LevelEnd::none:
      break;
  }
  return summary;
}

void countCrash() {
  ++crashCount.get();
}

void resetCrashCount() {
  crashCount = 0;
}

}  // namespace game
