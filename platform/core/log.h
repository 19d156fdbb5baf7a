#pragma once

// The diagnostic log: one line per call, kept in memory so tests can read what was written,
// and echoed to standard error when echo is on (the executable turns it on).

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class LogLevel { info, warning, error };

struct LogLine {
  LogLevel level;
  std::string text;
};

class Log {
 public:
  static void info(std::string_view text);
  static void warning(std::string_view text);
  static void error(std::string_view text);
  static void write(LogLevel level, std::string_view text);
  // An information line kept in the log (and its file) but never echoed: what libraries under
  // the platform say, which a player has no use for on the terminal.
  static void quiet(std::string_view text);

  static const std::vector<LogLine>& lines();
  // True when some line of any level equals `text` exactly.
  static bool contains(std::string_view text);
  static void clear();
  static void setEcho(bool echo);
  // Every later line is also handed to `sink` (the executable's --log file); null removes it.
  static void setSink(std::function<void(const LogLine&)> sink);
  // "info", "warning" or "error".
  static const char* levelName(LogLevel level);

 private:
  static void keep(LogLevel level, std::string_view text, bool echoed);
};

}  // namespace platform
