#pragma once

// The game as the executable sees it: the components its scenes name, how a level is chosen
// from the command line, how the level stands for a report, and what the game does when the
// player is taken away from it. The executable includes no other header of the game.

#include <optional>
#include <string>

#include "platform/core/math.h"

namespace platform {
class ComponentRegistry;
}

namespace game {

// Every component type of the game, each with its operations, by the names scene files use.
void registerComponents(platform::ComponentRegistry& registry);
// The assets the game makes in code and its scenes name (the pictures of our other games).
void registerAssets();

inline constexpr const char* kGameplayScene = "Scene01";
inline constexpr int kFirstLevel = 1;
inline constexpr int kLastLevel = 45;

// Mends what a store written by an older build may hold (a star total that disagrees with the
// level ratings), once the store is installed and before anything reads it.
void repairProgress();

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
// The level is won or lost.
bool levelEnded();
// While the player drives, runs the level's own pause; otherwise changes nothing.
void pauseLevelOnInterruption();

}  // namespace game
