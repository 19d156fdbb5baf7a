/*
 * Decides whether a level is open and records the player's choice. A level opens when the
 * completion key of the one before it holds 1. chooseLevel() turns down unknown and locked numbers
 * before it writes anything, then stores the zero-based index and, if a GameManager is alive,
 * gives it the one-based text.
 */
#include "game/state/level_choice.h"

#include <array>
#include <string>

#include "game/state/custom_player_prefs.h"
#include "game/state/game_manager.h"
#include "platform/store/progress.h"

namespace game {
namespace {

// opening[i]: the key that opens the level of index i (none for level 1), made once.
const std::array<std::string, Level::kCount>& openingKeys() {
  static const std::array<std::string, Level::kCount> keys = [] {
    std::array<std::string, Level::kCount> made;
    for (int index = 1; index < Level::kCount; ++index) {
      // Both dereferences hold: indexes 1..44 have previous levels 1..44, and none of those is the
      // last. Index 6 is level 7, opened by "LEVEL06".
      made[static_cast<std::size_t>(index)] = *Level::atIndex(index)->previous()->completionKey();
    }
    return made;
  }();
  return keys;
}

}  // namespace

bool isUnlocked(Level level) {
  if (level.isFirst()) {
    return true;
  }
  return platform::Progress::getInt(openingKeys()[static_cast<std::size_t>(level.index())]) == 1;
}

LevelChoice chooseLevel(int number) {
  std::optional<Level> level = Level::numbered(number);
  if (!level) {
    return LevelChoice::noSuchLevel;
  }
  if (!isUnlocked(*level)) {
    return LevelChoice::locked;
  }
  platform::Progress::setInt(keys::kLevelNumber, level->index());
  if (GameManager* registry = GameManager::instance.get().get()) {
    registry->LevelBeingPlayed = level->text();
  }
  return LevelChoice::chosen;
}

}  // namespace game
