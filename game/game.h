#pragma once

// The game as the executable sees it: the components its scenes name, how a level is chosen
// from the command line, how the level stands for a report, and what the game does when the
// player is taken away from it. The executable includes no other header of the game.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/state/level.h"
#include "platform/core/math.h"

namespace platform {
class ComponentRegistry;
class Engine;
struct ScriptEvent;
}  // namespace platform

namespace game {

// Every component type of the game, each with its operations, by the names scene files use.
void registerComponents(platform::ComponentRegistry& registry);
// The player's stored settings reach the sound, the tilt and the vibration. Once the engine
// and the store are ready and any keys of the command line are written.
void applyPlayerSettings();
// The assets the game makes in code and its scenes name (the pictures of our other games).
void registerAssets();

inline constexpr const char* kGameplayScene = "Scene01";
inline constexpr int kFirstLevel = Level::kFirstNumber;
inline constexpr int kLastLevel = Level::kLastNumber;

// Mends what a store written by an older build may hold (a star total that disagrees with the
// level ratings), once the store is installed and before anything reads it.
void repairProgress();

// Chooses level N before the gameplay scene loads, as its button in the menu would (one rule
// for both, game/state/level_choice.h). False, with the line "level N is locked", when it
// cannot be started.
bool storeLevelChoice(int level, std::string& error);
// After the gameplay scene is built, before its first frame: the level is chosen once more, so
// the registry that came with the scene learns it too.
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

namespace autopilot {
class Autopilot;
}

// How the autopilot drove a level, for the report.
struct AutopilotReport {
  std::string error;  // why it gave up; empty if it did not
  float speedCapKmh = 0;
  float clearance = 0;  // planned between the car and the course, metres
  int plans = 0;
  double planningMilliseconds = 0;  // the slowest plan
  float pathLength = 0;             // of the first plan, metres
  int directionChanges = 0;         // of the first plan
  int waits = 0;                    // stops at a shut barrier
  float leastClearance = 0;         // kept while driving, metres
};

// The level plays itself (--autopilot): once the driving controls appear, the autopilot plans
// a way into the parking spot and drives it with the player's buttons.
class LevelAutopilot {
 public:
  LevelAutopilot();
  ~LevelAutopilot();

  // A plan is due: the caller runs plan() before the next frame, and may time it.
  bool wantsPlan() const;
  void plan();
  void notePlanningSeconds(double seconds);
  // Before every frame: the level controller's operations a player would call now, in order,
  // as an input file's `call` events.
  void beforeFrame(platform::Engine& engine, std::vector<platform::ScriptEvent>& calls);
  AutopilotReport report() const;

 private:
  std::unique_ptr<autopilot::Autopilot> pilot_;
};

}  // namespace game
