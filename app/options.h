#pragma once

// The command line of tight-spot.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace app {

struct WindowSize {
  int width = 0;
  int height = 0;
};

// A progress key written before the first scene loads (--set KEY=VALUE).
struct PresetKey {
  std::string key;
  std::string value;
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
  std::string screenshotPath;
  std::optional<double> screenshotAt;
  std::vector<PresetKey> presets;
  std::string logPath;
  std::optional<int> level;
  bool untilEnd = false;
  std::string inputsPath;
  std::string recordPath;
  bool analytics = true;
  // The share of the window's resolution the 3D scene is drawn at; unset: it follows the frame
  // time, except in runs driven by an input file or taken for a screenshot, which draw at full
  // resolution so the same file always gives the same picture.
  std::optional<float> renderScale;
  bool autopilot = false;
  // Every draw of the run comes from this seed; unset: the input file's, else the clock's.
  std::optional<std::uint32_t> seed;
};

struct ParseResult {
  Options options;
  std::string error;  // one line; empty when the command line is good
};

ParseResult parseOptions(const std::vector<std::string>& arguments);
std::string helpText();

}  // namespace app
