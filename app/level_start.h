#pragma once

// Starting a level from the command line (--level N) exactly as the menu's level buttons do,
// and reading how the level stands for the report.

#include <optional>
#include <string>

#include "platform/core/math.h"

namespace app {

inline constexpr const char* kGameplayScene = "Scene01";
inline constexpr int kFirstLevel = 1;
inline constexpr int kLastLevel = 45;

// Level N needs the completion key of level N-1; then "LevelNumber" is stored as N-1.
// False, with the line "level N is locked", when it cannot be started.
bool storeLevelChoice(int level, std::string& error);
// After the gameplay scene is built, before its first frame: the registry learns the level.
void handLevelToRegistry(int level);

struct CarPose {
  std::string name;
  platform::Vec3 position;
  float yaw = 0;
};

struct LevelSummary {
  int level = 0;
  std::string outcome;
  int stars = 0;
  int crashes = 0;
  std::optional<CarPose> car;
};

LevelSummary summariseLevel();
// While the player drives, runs the level's own pause; otherwise changes nothing.
void pauseLevelOnInterruption();
// The level is won or lost.
bool levelEnded();

}  // namespace app
