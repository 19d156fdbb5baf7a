#pragma once

// The analytics service: custom events with named values, appended as one JSON object a line
// to analytics.jsonl in the data folder:
//   {"time": "2026-12-23T10:15:00Z", "session": "3f2a…", "event": "level_start_v72",
//    "params": {"level_index": 1}}

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <variant>

namespace platform {

using AnalyticsValue = std::variant<int, float, bool, std::string>;
using AnalyticsParams = std::map<std::string, AnalyticsValue>;

class Analytics {
 public:
  static constexpr const char* kFileName = "analytics.jsonl";

  // Events go to `folder`/analytics.jsonl; an empty folder keeps them in memory only.
  static void open(const std::filesystem::path& folder);
  static void setEnabled(bool enabled);
  static bool enabled();
  // The wall clock stamped on each line; tests set a fixed one.
  static void setClock(std::function<std::string()> isoUtcNow);

  static void customEvent(const std::string& name, const AnalyticsParams& params = {});

  // The lines written since open, for tests and the report.
  static const std::vector<std::string>& lines();
  static const std::string& sessionId();
};

}  // namespace platform
