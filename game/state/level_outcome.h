#pragma once

// A read-only summary of the level being played, for whoever reports on a run when it ends.

#include <string_view>

#include "platform/core/class_state.h"

namespace game {

enum class Outcome { running, won, lost };

struct LevelOutcome {
  Outcome outcome = Outcome::running;
  int stars = 0;
  int crashes = 0;
  int level = 0;  // one-based level number
};

// "running", "won" or "lost".
std::string_view outcomeName(Outcome outcome);

// The level controller's view of the level now: how it ended (the end sequence it started, so a
// win is not turned into a loss by a flag raised afterwards), the stars still held, the counted
// crashes and the level number. Without a level controller the level is running with no stars.
LevelOutcome currentOutcome();

// The car's contact rules count each crash that costs a star or loses the level; every level
// start sets the count back to 0.
void countCrash();
void resetCrashCount();

}  // namespace game
