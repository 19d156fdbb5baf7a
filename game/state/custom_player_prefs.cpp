/*
 * Builds the per-level progress keys: completion keys pad the number to two digits and star keys
 * do not, so level 7 gives "LEVEL07" but "StarsOfLevelNo7".
 */
#include "game/state/custom_player_prefs.h"

#include <cstdio>

namespace game::keys {

std::string completionKey(int levelNumber) {
  char digits[16];
  std::snprintf(digits, sizeof digits, "%02d", levelNumber);
  return std::string(kCompletionPrefix) + digits;
}

std::string starKey(std::string_view levelBeingPlayed) {
  return std::string(CustomPlayerPrefs::StarsOfLevelNo()) + std::string(levelBeingPlayed);
}

std::string starKey(int levelNumber) {
  return starKey(std::to_string(levelNumber));
}

}  // namespace game::keys
