/*
 * Turns each custom event into one line of JSON, keeps it in memory and, when a file is set,
 * appends it there too. The static state holds the session identifier, drawn once on first use, so
 * all lines of one process share it. `open` chooses the file and empties the kept lines, so events
 * sent before it do not reach that file.
 */
#include "platform/services/analytics.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <random>
#include <vector>

#include "platform/core/log.h"

namespace platform {
namespace {

std::string isoUtcNow() {
  std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm utc{};
  gmtime_r(&now, &utc);
  // A time with a four-digit year takes 20 characters and a terminator, which fits.
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
  return text;
}

std::string newSessionId() {
  std::random_device device;
  std::uniform_int_distribution<int> digit(0, 15);
  std::string id;
  for (int i = 0; i < 16; ++i) {
    id += "0123456789abcdef"[digit(device)];
  }
  return id;
}

std::string jsonText(const std::string& text) {
  std::string out = "\"";
  for (unsigned char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
      out += escaped;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out + "\"";
}

std::string toJson(const AnalyticsValue& value) {
  // One overload for each alternative of `AnalyticsValue`; a type added to the variant needs its
  // own here.
  struct Writer {
    std::string operator()(int v) const { return std::to_string(v); }
    std::string operator()(float v) const {
      // JSON has no notation for infinity or NaN.
      if (!std::isfinite(v)) {
        return "null";
      }
      char text[32];
      // Nine significant digits are enough to read back the same float; 0.1f is written as
      // 0.100000001.
      std::snprintf(text, sizeof text, "%.9g", static_cast<double>(v));
      return text;
    }
    std::string operator()(bool v) const { return v ? "true" : "false"; }
    std::string operator()(const std::string& v) const { return jsonText(v); }
  };
  return std::visit(Writer{}, value);
}

struct AnalyticsState {
  std::filesystem::path file;
  bool enabled = true;
  std::function<std::string()> clock = isoUtcNow;
  std::string session = newSessionId();
  std::vector<std::string> lines;
  // A file that cannot be appended to is said once, not at every event, until it can again.
  bool warned = false;
};

AnalyticsState& state() {
  static AnalyticsState instance;
  return instance;
}

}  // namespace

void Analytics::open(const std::filesystem::path& folder) {
  AnalyticsState& s = state();
  // An empty path is the mark for memory only, tested in `customEvent`.
  s.file = folder.empty() ? std::filesystem::path() : folder / kFileName;
  s.lines.clear();
  s.warned = false;
}

void Analytics::setEnabled(bool enabled) {
  state().enabled = enabled;
}
bool Analytics::enabled() {
  return state().enabled;
}
void Analytics::setClock(std::function<std::string()> isoUtcNow) {
  state().clock = std::move(isoUtcNow);
}

void Analytics::customEvent(const std::string& name, const AnalyticsParams& params) {
  AnalyticsState& s = state();
  // While disabled, events are dropped altogether, from the kept lines as well as the file.
  if (!s.enabled) {
    return;
  }
  std::string line = "{\"time\": " + jsonText(s.clock()) + ", \"session\": " + jsonText(s.session) +
                     ", \"event\": " + jsonText(name) + ", \"params\": {";
  bool first = true;
  // The map is ordered by key, so the same parameters are written in the same order whatever order
  // they were added in.
  for (const auto& [key, value] : params) {
    line += (first ? "" : ", ") + jsonText(key) + ": " + toJson(value);
    first = false;
  }
  line += "}}";
  s.lines.push_back(line);
  if (s.file.empty()) {
    return;
  }
  // Opened afresh for each event, so writing resumes by itself once the file can be written again.
  std::ofstream out(s.file, std::ios::app);
  out << line << '\n';
  // Flushing forces the buffered line out, so a failed write shows here. A stream that did not
  // open also gives false.
  bool appended = static_cast<bool>(out.flush());
  if (!appended && !s.warned) {
    Log::warning("analytics: could not append to " + s.file.string() +
                 "; events are not kept until it can be written");
  }
  // A success rearms the warning: two failures in a row warn once, and a failure after a later
  // success warns again.
  s.warned = !appended;
}

const std::vector<std::string>& Analytics::lines() {
  return state().lines;
}
const std::string& Analytics::sessionId() {
  return state().session;
}

}  // namespace platform
