#pragma once

// The autopilot plays the level it is started in as a player would: it waits for the driving
// controls to appear, chooses the buttons method, plans a way into the parking spot and drives
// it through the level controller's own operations, the ones an input file calls. It sees only
// what a player sees: the course's layout, the car's pose, speed and front wheels, the gear
// lever, and the barriers moving. A shut barrier on the way is waited for, brake held.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/autopilot/course_reader.h"
#include "game/autopilot/path_follower.h"
#include "game/autopilot/planner.h"
#include "platform/input/input_script.h"

namespace platform {
class Engine;
}

namespace game {
class General;
}

namespace game::autopilot {

// How a run went, for the proof table.
struct AutopilotSummary {
  std::string error;    // why the autopilot gave up, empty if it did not
  float speedCap = 0;   // metres per second
  float clearance = 0;  // planned between the body and every obstacle, metres
  int plans = 0;
  double planningSeconds = 0;  // the slowest plan
  float pathLength = 0;        // of the first plan
  int directionChanges = 0;    // of the first plan
  int waits = 0;               // stops at a shut barrier
  float leastClearance = 0;    // between the body and the course while driving
};

class Autopilot {
 public:
  // Plans made again after losing the path before giving up.
  static constexpr int kMostPlans = 6;
  // How long a barrier stays open, learnt by watching it: an arm is up for 2.8 s, a block is
  // down for 3 s.
  static constexpr float kArmOpenSeconds = 2.8f;
  static constexpr float kBlockDownSeconds = 3.0f;
  // The car keeps this far from a barrier's place while it waits.
  static constexpr float kBarrierMargin = 0.5f;
  // Time to spare when passing a barrier.
  static constexpr float kPassingSpare = 0.6f;
  // The pace while crossing a barrier's place.
  static constexpr float kPassingSpeed = 12 / 3.6f;
  // From a standstill the car takes about this long to get going.
  static constexpr double kStartingOff = 0.2;
  // Once a barrier is open, the car hurries from this far before its place.
  static constexpr float kHurryBefore = 3.0f;

  explicit Autopilot(PlannerSettings planner = {}, FollowerSettings follower = {});
  ~Autopilot();

  // Before every frame: adds to `calls` the operations of the level controller a player
  // would make now, in order.
  void beforeFrame(platform::Engine& engine, std::vector<platform::ScriptEvent>& calls);
  // A plan is due: the caller runs plan() next (and may time it).
  bool wantsPlan() const { return stage_ == Stage::planning; }
  void plan();
  void notePlanningSeconds(double seconds);

  const AutopilotSummary& summary() const { return summary_; }
  // The plan being driven, for a viewer to draw.
  const Plan* currentPlan() const;

 private:
  enum class Stage { waitingForControls, planning, driving, done };
  struct GateWatch {
    double openSince = -1;  // game time it was last seen to open; -1: not seen opening
    bool wasOpen = false;
    float enter = -1;  // along the plan, where the body comes near it; -1: not on the way
    float leave = -1;
    bool committed = false;
    int leader = -1;  // the barrier just before, too close to wait between them
    float shut = 0;   // how far from open it was last seen (GateView::shutness)
    double seenAt = -1;
    float opening = 0;  // how fast it was seen to open, per second
  };
  void readLevel(const platform::Engine& engine, General& level);
  void watchGates(double now);
  void placeGatesOnPlan();
  float holdPoint(double now, float speed);
  // When barrier `i` will be open, as watching it tells; false if that cannot be told.
  bool openWindow(std::size_t i, double now, double& from, double& until) const;
  CarState carState() const;
  void press(const Controls& wanted, const General& level,
             std::vector<platform::ScriptEvent>& calls);
  void releaseAll(std::vector<platform::ScriptEvent>& calls);
  void giveUp(const std::string& why);

  PlannerSettings plannerSettings_;
  FollowerSettings followerSettings_;
  Stage stage_ = Stage::waitingForControls;
  platform::Ref<General> level_;
  std::optional<CourseView> course_;
  CarShape car_;
  std::unique_ptr<OccupancyGrid> grid_;
  std::unique_ptr<Planner> planner_;
  std::unique_ptr<Planner> tighterPlanner_;
  std::unique_ptr<PathFollower> follower_;
  std::vector<GateWatch> watches_;
  Controls pressed_;
  bool waiting_ = false;
  bool hurry_ = false;
  double now_ = 0;
  double nextTrace_ = 0;
  AutopilotSummary summary_;
};

}  // namespace game::autopilot
