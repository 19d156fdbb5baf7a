#pragma once

// The JSON summary a run writes at exit (--report).

#include <optional>
#include <string>

#include "app/level_start.h"

namespace app {

// How the autopilot drove, when it did.
struct AutopilotReport {
  std::string error;
  float speedCapKmh = 0;
  float clearance = 0;
  int plans = 0;
  double planningMilliseconds = 0;  // the slowest plan
  float pathLength = 0;
  int directionChanges = 0;
  int waits = 0;
  float leastClearance = 0;
};

struct RunReport {
  std::string scene;
  double secondsPlayed = 0;
  long frames = 0;
  LevelSummary level;
  std::optional<AutopilotReport> autopilot;
};

std::string toJson(const RunReport& report);
// Writes to `path`, or to standard output for "-"; false when the file cannot be written.
bool writeReport(const RunReport& report, const std::string& path);

}  // namespace app
