// tight-spot: the game's executable. It reads the command line, opens the progress store,
// wires the game's components into the scene loader and runs the frame loop, in a window or
// headless. The frame itself is described in platform/core/engine.h.

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "app/component_catalogue.h"
#include "app/options.h"
#include "app/report.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/procedural_clips.h"
#include "platform/core/asset.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/scene_loader.h"
#include "platform/services/analytics.h"
#include "platform/store/progress.h"
#include "platform/store/progress_store.h"

namespace {

constexpr const char* kApplicationName = "tight-spot";
constexpr const char* kFirstScene = "MainMenu - Baked";
constexpr int kBadUsage = 2;

int fail(const std::string& line) {
  std::cerr << kApplicationName << ": " << line << '\n';
  return kBadUsage;
}

bool sceneExists(const std::string& name) {
  std::filesystem::path file = platform::AssetLibrary::root() / platform::kSceneFolder /
                               (name + std::string(platform::kSceneFileExtension));
  return std::filesystem::is_regular_file(file);
}

// An integer when the whole value is a decimal integer, else a text.
void writePreset(const app::PresetKey& preset) {
  int number = 0;
  const char* begin = preset.value.data();
  const char* end = begin + preset.value.size();
  auto [next, error] = std::from_chars(begin, end, number);
  if (!preset.value.empty() && error == std::errc() && next == end) {
    platform::Progress::setInt(preset.key, number);
  } else {
    platform::Progress::setString(preset.key, preset.value);
  }
}

// Frames at the fixed headless rate until the time is up or the game quits.
void runHeadless(platform::Engine& engine, const app::Options& options) {
  double end = options.seconds.value_or(0);
  while (!engine.quitRequested()) {
    if (options.seconds && engine.time().unscaledTime + 1e-9 >= end) {
      break;
    }
    engine.runFrame(platform::kHeadlessFrameSeconds);
  }
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> arguments(argv + 1, argv + argc);
  app::ParseResult parsed = app::parseOptions(arguments);
  if (!parsed.error.empty()) {
    return fail(parsed.error);
  }
  const app::Options& options = parsed.options;
  if (options.showHelp) {
    std::cout << app::helpText();
    return 0;
  }
  if (options.showVersion) {
    std::cout << kApplicationName << " " << TIGHT_SPOT_VERSION << '\n';
    return 0;
  }
  if (!options.headless) {
    return fail("a window needs the renderer, which this build does not have yet; use --headless");
  }

  std::string scene = options.scene.empty() ? kFirstScene : options.scene;
  if (!sceneExists(scene)) {
    return fail("unknown scene '" + scene + "'");
  }

  std::filesystem::path dataDir = options.dataDir.empty()
                                      ? platform::ProgressStore::defaultFolder(kApplicationName)
                                      : std::filesystem::path(options.dataDir);
  auto store = platform::ProgressStore::open(dataDir);
  if (!options.dataDir.empty() && !store->isPersistent()) {
    return fail("cannot keep progress in '" + options.dataDir + "'");
  }
  std::ofstream logFile;
  if (!options.logPath.empty()) {
    logFile.open(options.logPath, std::ios::trunc);
    if (!logFile) {
      return fail("cannot write the log to '" + options.logPath + "'");
    }
    platform::Log::setSink([&logFile](const platform::LogLine& line) {
      logFile << platform::Log::levelName(line.level) << ": " << line.text << std::endl;
    });
  }
  // From here on every diagnostic line also goes to standard error, the store's first.
  for (const platform::LogLine& line : platform::Log::lines()) {
    std::cerr << line.text << '\n';
    if (logFile) {
      logFile << platform::Log::levelName(line.level) << ": " << line.text << '\n';
    }
  }
  platform::Log::setEcho(true);
  platform::Progress::install(std::move(store));
  for (const app::PresetKey& preset : options.presets) {
    writePreset(preset);
  }
  platform::Analytics::open(dataDir);
  platform::Analytics::setEnabled(options.analytics);

  platform::Engine engine;
  platform::registerProceduralClips();
  platform::AudioSystem audio(engine, options.headless ? platform::AudioSystem::Output::silent
                                                       : platform::AudioSystem::Output::device);
  platform::ComponentRegistry registry;
  app::registerComponents(registry);
  platform::SceneLoader loader(registry);
  loader.install(engine);
  if (!engine.loadSceneNow(scene)) {
    return fail("scene '" + scene + "' could not be loaded (see the line above)");
  }

  runHeadless(engine, options);

  platform::Progress::save();
  platform::Log::setSink(nullptr);
  if (options.reportPath) {
    app::RunReport report{engine.activeSceneName(), engine.time().unscaledTime,
                          engine.time().frameCount};
    if (!app::writeReport(report, *options.reportPath)) {
      return fail("cannot write the report to '" + *options.reportPath + "'");
    }
  }
  return 0;
}
