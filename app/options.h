#pragma once

// The command line of tight-spot.

#include <optional>
#include <string>
#include <vector>

namespace app {

struct WindowSize {
  int width = 0;
  int height = 0;
};

struct Options {
  bool headless = false;
  bool showVersion = false;
  bool showHelp = false;
  std::string scene;
  std::optional<double> seconds;
  std::string dataDir;
  std::optional<std::string> reportPath;  // "-" is standard output
  bool fullscreen = false;
  std::optional<WindowSize> windowed;
};

struct ParseResult {
  Options options;
  std::string error;  // one line; empty when the command line is good
};

ParseResult parseOptions(const std::vector<std::string>& arguments);
std::string helpText();

}  // namespace app
