/*
 * Holds the process's diagnostic lines in one shared state and passes each on. The level functions
 * go through write, and quiet goes straight to keep with echoing off. keep stores the line first,
 * then prints it, then hands the stored copy to the sink.
 */
#include "platform/core/log.h"

#include <algorithm>
#include <cstdio>

namespace platform {
namespace {

// A long session writes many lines; old ones are dropped so memory stays bounded.
constexpr std::size_t kMaxKeptLines = 100000;

struct LogState {
  std::vector<LogLine> lines;
  bool echo = false;
  std::function<void(const LogLine&)> sink;
};

LogState& state() {
  static LogState instance;
  return instance;
}

}  // namespace

const char* Log::levelName(LogLevel level) {
  switch (level) {
    case LogLevel::info:
      return "info";
    case LogLevel::warning:
      return "warning";
    case LogLevel::error:
      return "error";
  }
  return "info";
}

void Log::info(std::string_view text) {
  write(LogLevel::info, text);
}
void Log::warning(std::string_view text) {
  write(LogLevel::warning, text);
}
void Log::error(std::string_view text) {
  write(LogLevel::error, text);
}

void Log::write(LogLevel level, std::string_view text) {
  keep(level, text, true);
}

void Log::quiet(std::string_view text) {
  keep(LogLevel::info, text, false);
}

void Log::keep(LogLevel level, std::string_view text, bool echoed) {
  LogState& log = state();
  // At 100000 lines the oldest 50000 go in one erase, so the cost of shifting the rest is not paid
  // on every write.
  if (log.lines.size() >= kMaxKeptLines) {
    log.lines.erase(log.lines.begin(), log.lines.begin() + kMaxKeptLines / 2);
  }
  log.lines.push_back({level, std::string(text)});
  if (log.echo && echoed) {
    // A string_view need not end in a null, so its length is passed as the precision.
    std::fprintf(stderr, "[%s] %.*s\n", levelName(level), static_cast<int>(text.size()),
                 text.data());
  }
  // Quiet lines reach the sink too. The reference it gets points into the kept vector, so it holds
  // only until that vector changes.
  if (log.sink) {
    log.sink(log.lines.back());
  }
}

const std::vector<LogLine>& Log::lines() {
  return state().lines;
}

bool Log::contains(std::string_view text) {
  const auto& lines = state().lines;
  return std::any_of(lines.begin(), lines.end(),
                     [text](const LogLine& line) { return line.text == text; });
}

void Log::clear() {
  state().lines.clear();
}
void Log::setEcho(bool echo) {
  state().echo = echo;
}

void Log::setSink(std::function<void(const LogLine&)> sink) {
  state().sink = std::move(sink);
}

}  // namespace platform
