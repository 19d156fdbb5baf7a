/*
 * Builds the run's summary as one JSON object on a single line, by hand through a string stream,
 * and writes it with a closing newline. Strings go through one escaping helper, and numbers depend
 * on the stream's precision, which stays in force until it is next changed.
 */
#include "app/report.h"

#include <cstdio>
#include <fstream>
#include <iomanip>
#include <iostream>
#include <sstream>

namespace app {
namespace {

// The loop variable is unsigned so that bytes from 0x80 up, as in UTF-8 text, do not turn negative
// and fall under the control-character test; they are copied unchanged.
std::string jsonText(const std::string& text) {
  std::string out = "\"";
  for (unsigned char c : text) {
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        if (c < 0x20) {
          char escaped[8];
          std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
          out += escaped;
        } else {
          out += static_cast<char>(c);
        }
    }
  }
  return out + "\"";
}

}  // namespace

std::string toJson(const RunReport& report) {
  const game::LevelSummary& level = report.level;
  std::ostringstream json;
  json.precision(6);
  json << std::fixed << "{\"scene\": " << jsonText(report.scene) << ", \"level\": " << level.level
       << ", \"outcome\": " << jsonText(level.outcome) << ", \"stars\": " << level.stars
       << ", \"crashes\": " << level.crashes << ", \"seconds\": " << std::setprecision(3)
       << report.secondsPlayed << std::setprecision(6) << ", \"frames\": " << report.frames
       << ", \"seed\": " << report.seed << ", \"car\": ";
  // The car key is present either way, with null for no car, whereas the autopilot key is left out
  // when there is no autopilot report.
  if (level.car) {
    const platform::Vec3& p = level.car->position;
    json << "{\"name\": " << jsonText(level.car->name) << ", \"position\": [" << p.x << ", " << p.y
         << ", " << p.z << "], \"yaw\": " << level.car->yaw << "}";
  } else {
    json << "null";
  }
  if (report.autopilot) {
    const game::AutopilotReport& a = *report.autopilot;
    json << std::setprecision(3) << ", \"autopilot\": {\"error\": " << jsonText(a.error)
         << ", \"speed_cap_kmh\": " << a.speedCapKmh << ", \"clearance\": " << a.clearance
         << ", \"plans\": " << a.plans << ", \"planning_ms\": " << a.planningMilliseconds
         << ", \"path_length\": " << a.pathLength
         << ", \"direction_changes\": " << a.directionChanges << ", \"waits\": " << a.waits
         << ", \"least_clearance\": " << a.leastClearance << "}";
  }
  json << "}";
  return json.str();
}

bool writeReport(const RunReport& report, const std::string& path) {
  std::string json = toJson(report) + "\n";
  if (path == "-") {
    std::cout << json << std::flush;
    return true;
  }
  std::ofstream file(path, std::ios::trunc);
  file << json;
  // Flushing before the test brings out write errors that buffering would hide; a file that failed
  // to open also gives false.
  return static_cast<bool>(file.flush());
}

}  // namespace app
