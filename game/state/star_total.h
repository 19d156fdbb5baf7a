#pragma once

// The star total kept beside the level ratings. It is raised in the same transaction as a
// rating, but a store written by an older build can hold a total that disagrees with the sum
// of the ratings (a kill between the two writes); that total is recomputed when the game
// starts, before anything reads it.

namespace game {

// Sets "PlayerStarAmount" to the sum of the best ratings of the 45 levels when the two differ,
// with a warning that names both. Returns true when it changed the total.
bool repairStarTotal();

}  // namespace game
