#pragma once

// The one rule for choosing a level, followed by the menu's level buttons and by the command
// line alike.

#include "game/state/level.h"

namespace game {

enum class LevelChoice { chosen, noSuchLevel, locked };

// Level 1 is always open; each further level once the level before it is completed. Allocates
// nothing, as the menu asks every frame.
bool isUnlocked(Level level);

// A level that exists and is unlocked is stored as the chosen one ("LevelNumber", its index)
// and handed to the registry ("LevelBeingPlayed", its number) when one lives; otherwise
// nothing changes.
LevelChoice chooseLevel(int number);

}  // namespace game
