#pragma once

// The JSON summary a run writes at exit (--report).

#include <cstdint>
#include <optional>
#include <string>

#include "game/game.h"

namespace app {

struct RunReport {
  std::string scene;
  double secondsPlayed = 0;
  long frames = 0;
  game::LevelSummary level;
  std::optional<game::AutopilotReport> autopilot;
  // The seed every draw of the run came from: --seed with it plays the same run again.
  std::uint32_t seed = 0;
};

std::string toJson(const RunReport& report);
// Writes to `path`, or to standard output for "-"; false when the file cannot be written.
bool writeReport(const RunReport& report, const std::string& path);

}  // namespace app
