// tight-spot: the game's executable. It reads the command line, opens the progress store,
// wires the game's components into the scene loader and runs the frame loop, in a window or
// headless. The frame itself is described in platform/core/engine.h.

#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/component_catalogue.h"
#include "app/input_replay.h"
#include "app/options.h"
#include "app/report.h"
#include "game/game.h"
#include "platform/audio/audio_system.h"
#include "platform/core/asset.h"
#include "platform/core/engine.h"
#include "platform/core/frame_loop.h"
#include "platform/core/json_text.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/input/input_system.h"
#include "platform/input/sdl_input.h"
#include "platform/render/program_binary_cache.h"
#include "platform/render/renderer.h"
#include "platform/render/window.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/scene_loader.h"
#include "platform/services/advertising.h"
#include "platform/services/analytics.h"
#include "platform/services/house_ad_panel.h"
#include "platform/services/links.h"
#include "platform/store/progress.h"
#include "platform/store/progress_store.h"
#include "platform/ui/ui_renderer.h"

namespace {

constexpr const char* kApplicationName = "tight-spot";
constexpr const char* kWindowTitle = "Tight Spot";
constexpr const char* kFirstScene = "MainMenu - Baked";
// What the house advertisements say and show: the harbour poster the game paints for our other
// games, and a button to the page of them.
const platform::HouseAdContent kHouseAd{"More from the Tight Spot garage",
                                        "New cars and new courses are on their way.",
                                        "X",
                                        "Stay to the end for your reward.",
                                        "promo_harbour",
                                        "See our games",
                                        "https://tightspot.example/more-games"};
constexpr int kBadUsage = 2;
constexpr const char* kNoDisplayLine =
    "there is no display to open a window on: play with --headless, or under xvfb-run "
    "(xvfb-run scripts/play)";
constexpr int kFailedRun = 1;
constexpr double kClockTolerance = 1e-9;
// --until-end lets the end sequence store the result and show its panel before stopping.
constexpr double kEndSettleSeconds = 3.0;
// A screenshot run draws only from this long before its moment: the frames before are
// simulated as in a headless run, and these few let everything drawn settle (render textures,
// the shadow map) before the picture is taken.
constexpr double kScreenshotWarmUpSeconds = 0.25;

// A refusal is one line, whatever the argument it quotes holds.
constexpr std::size_t kMaxRefusalBytes = 1000;

int fail(const std::string& line, int status = kBadUsage) {
  std::cerr << kApplicationName << ": " << platform::quotedForLine(line, kMaxRefusalBytes) << '\n';
  return status;
}

// A name too long for the file system or a link that loops is just a scene that is not there.
// Video drivers that draw where no one looks.
bool isInvisible(const std::string& videoDriver) {
  return videoDriver == "offscreen" || videoDriver == "dummy";
}

bool sceneExists(const std::string& name) {
  std::filesystem::path file = platform::AssetLibrary::root() / platform::kSceneFolder /
                               (name + std::string(platform::kSceneFileExtension));
  std::error_code error;
  return std::filesystem::is_regular_file(file, error);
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

// When the run ends: the time is up, the game quits, or (--until-end) the level has ended and
// its end sequence has had time to settle.
struct StopRule {
  const app::Options& options;
  std::optional<double> endedAt;

  bool stopNow(const platform::Engine& engine) {
    double now = engine.time().unscaledTime;
    if (engine.quitRequested() || (options.seconds && now + kClockTolerance >= *options.seconds)) {
      return true;
    }
    if (options.untilEnd && !endedAt && game::levelEnded()) {
      endedAt = now;
    }
    return endedAt && now + kClockTolerance >= *endedAt + kEndSettleSeconds;
  }
};

// What a run is fed besides the player: an input file or the autopilot, and the recording of
// its input.
struct Feeding {
  const platform::ComponentRegistry* registry = nullptr;
  std::optional<app::InputReplay> replay;
  std::optional<app::InputRecorder> recorder;
  std::optional<game::LevelAutopilot> autopilot;
  std::vector<platform::ScriptEvent> calls;

  // The autopilot's operations go through the level controller as an input file's calls do,
  // and are recorded as such.
  void drive(platform::Engine& engine, double now) {
    if (autopilot->wantsPlan()) {
      auto started = std::chrono::steady_clock::now();
      autopilot->plan();
      autopilot->notePlanningSeconds(
          std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count());
    }
    calls.clear();
    autopilot->beforeFrame(engine, calls);
    for (platform::ScriptEvent& call : calls) {
      call.at = now;
      app::callLevelOperation(engine, *registry, call);
      if (recorder) {
        recorder->recordCall(call);
      }
    }
  }

  // Called once before every frame.
  void beforeFrame(platform::Engine& engine) {
    double now = engine.time().unscaledTime;
    // House advertisements run in real time, so one shown just before a pause still closes.
    platform::Advertising::advance(now);
    app::InputRecorder* record = recorder ? &*recorder : nullptr;
    if (replay) {
      replay->playDue(engine, now, record);
    }
    if (autopilot) {
      drive(engine, now);
    }
    if (recorder) {
      recorder->recordFed(now);
    }
  }
};

platform::WindowOptions windowOptions(const app::Options& options) {
  platform::WindowOptions window;
  window.title = kWindowTitle;
  window.fullscreen = options.fullscreen;
  if (options.windowed) {
    window.width = options.windowed->width;
    window.height = options.windowed->height;
  }
  // Pinned at full resolution, by the player or as a scripted run's fixed scale, the scene is
  // drawn straight onto the window; following the frame time, it is drawn aside.
  const bool scripted = !options.inputsPath.empty() || !options.screenshotPath.empty();
  window.sceneDrawnOnWindow = options.renderScale ? *options.renderScale >= 1.0f : scripted;
  return window;
}

// F12 saves the frame into the data folder, numbered so none is overwritten.
void saveKeyedScreenshot(platform::Renderer& renderer, const std::filesystem::path& folder) {
  static int taken = 0;
  std::filesystem::path file;
  std::error_code error;
  do {
    file = folder / ("screenshot-" + std::to_string(++taken) + ".png");
  } while (std::filesystem::exists(file, error));
  renderer.saveScreenshot(file);
}

// How long a player waits for the game to appear; the frame benchmark reads this line.
void logFirstFramePresented(std::chrono::steady_clock::time_point started) {
  auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(
      std::chrono::steady_clock::now() - started);
  platform::Log::info("First frame presented " + std::to_string(waited.count()) +
                      " ms after start");
}

struct Logging {
  std::ofstream file;

  // The lines logged so far (the store's) go out first; later lines as they come.
  bool start(const std::string& path) {
    if (!path.empty()) {
      file.open(path, std::ios::trunc);
      if (!file) {
        return false;
      }
      platform::Log::setSink([this](const platform::LogLine& line) { write(line); });
    }
    for (const platform::LogLine& line : platform::Log::lines()) {
      std::cerr << line.text << '\n';
      write(line);
    }
    platform::Log::setEcho(true);
    return true;
  }
  void write(const platform::LogLine& line) {
    if (file.is_open()) {
      file << platform::Log::levelName(line.level) << ": " << line.text << std::endl;
    }
  }
  ~Logging() { platform::Log::setSink(nullptr); }
};

// One run of the game: everything set up from the command line, the frame the loop calls,
// and what is done once the run ends. Members are declared in the order they must be made (and
// go away in reverse: the interface drawing before the window, the loader before the registry).
struct Run {
  app::Options options;
  std::filesystem::path dataDir;
  std::chrono::steady_clock::time_point started;
  Logging logging;
  std::unique_ptr<platform::Window> window;
  platform::Engine engine;
  std::unique_ptr<platform::Renderer> renderer;
  platform::UiRenderer interfaceDrawing;
  std::unique_ptr<platform::SdlInput> windowInput;
  std::optional<platform::AudioSystem> audio;
  platform::HouseAdPanel houseAds{kHouseAd};
  platform::ComponentRegistry registry;
  Feeding feeding;
  std::optional<platform::SceneLoader> loader;
  StopRule stop{options, std::nullopt};

  // The frame loop's state in a window.
  bool firstFrame = true;
  bool screenshotDue = false;
  bool stopAfterScreenshot = false;
  bool scripted = false;
  float frameSeconds = platform::kHeadlessFrameSeconds;
  int status = 0;

  // The exit status when the run ends before its first frame; nothing when the frames may start.
  std::optional<int> start(int argc, char** argv);
  // One frame; false once the run is over (the time is up, the game quits, the window is
  // closed, or the screenshot of a run with no other stop is written).
  bool frame();
  // After the last frame: the recording, the stored progress and the report. The exit status.
  int finish();

 private:
  bool windowFrame();
};

std::optional<int> Run::start(int argc, char** argv) {
  started = std::chrono::steady_clock::now();
  std::vector<std::string> arguments(argv + 1, argv + argc);
  app::ParseResult parsed = app::parseOptions(arguments);
  if (!parsed.error.empty()) {
    return fail(parsed.error);
  }
  options = parsed.options;
  if (options.showHelp) {
    std::cout << app::helpText();
    return 0;
  }
  if (options.showVersion) {
    std::cout << kApplicationName << " " << TIGHT_SPOT_VERSION << '\n';
    return 0;
  }

  std::string scene = options.level           ? game::kGameplayScene
                      : options.scene.empty() ? kFirstScene
                                              : options.scene;
  if (!sceneExists(scene)) {
    return fail("unknown scene '" + scene + "'");
  }

  platform::InputScript inputs;
  std::string inputError;
  if (!options.inputsPath.empty() &&
      !platform::InputScript::read(options.inputsPath, inputs, inputError)) {
    return fail(inputError);
  }
  // Every draw of the run comes from one seed: a replay draws what its recorded run drew.
  platform::Random::setSeed(options.seed  ? *options.seed
                            : inputs.seed ? *inputs.seed
                                          : platform::Random::seedFromClock());

  dataDir = options.dataDir.empty() ? platform::ProgressStore::defaultFolder(kApplicationName)
                                    : std::filesystem::path(options.dataDir);
  auto store = platform::ProgressStore::open(dataDir);
  if (!logging.start(options.logPath)) {
    return fail("cannot write the log to '" + options.logPath + "'");
  }
  // Storage that cannot be written is no reason to stop: the store has said why, and the game
  // plays on from memory.
  platform::Progress::install(std::move(store));
  // Before the presets: a total given on the command line is what the run is to start with.
  game::repairProgress();
  for (const app::PresetKey& preset : options.presets) {
    writePreset(preset);
  }
  std::string levelError;
  if (options.level && !game::storeLevelChoice(*options.level, levelError)) {
    return fail(levelError);
  }
  platform::Analytics::open(dataDir);
  platform::Analytics::setEnabled(options.analytics);
  // A headless run opens no browser: the menu's links are only recorded and logged.
  platform::Links::setHeadless(options.headless);

  // A screenshot from a machine with no display is drawn offscreen.
  bool driverChosen = std::getenv("SDL_VIDEODRIVER") != nullptr;
  if (!options.screenshotPath.empty() && !std::getenv("DISPLAY") && !driverChosen) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    driverChosen = true;
  }
  if (!options.headless) {
    // Said before the video system is asked, so this one line is all a player without a
    // display reads.
    if (!driverChosen && !platform::Window::displayAvailable()) {
      return fail(kNoDisplayLine);
    }
    // Programs built on an earlier start are loaded as the driver gave them, not compiled again.
    platform::ProgramBinaryCache::useFolder(
        platform::ProgramBinaryCache::defaultFolder(kApplicationName));
    std::string error;
    window = platform::Window::open(windowOptions(options), error);
    if (!window) {
      return fail("cannot open a window: " + error + " (--headless runs without one)", kFailedRun);
    }
    // With no display the video system falls back to a window nobody can see, and the game
    // would run on unseen for ever.
    if (!driverChosen && isInvisible(window->videoDriver())) {
      return fail(kNoDisplayLine);
    }
  }

  app::registerBuiltInAssets();
  renderer =
      window ? platform::Renderer::createForWindow(*window) : platform::Renderer::createHeadless();
  if (!renderer) {
    return fail("this display cannot run the renderer (see the line above)", kFailedRun);
  }
  engine.addSystem(*renderer);
  // The interface is drawn over every camera, and the window's events reach the input model.
  if (window) {
    renderer->addOverlay(interfaceDrawing);
    windowInput = platform::SdlInput::install();
    engine.addSystem(*windowInput);
  }
  audio.emplace(engine, options.headless ? platform::AudioSystem::Output::silent
                                         : platform::AudioSystem::Output::device);
  game::applyPlayerSettings();
  platform::Advertising::setPresenter(&houseAds);
  app::registerComponents(registry);
  feeding.registry = &registry;
  if (options.autopilot) {
    feeding.autopilot.emplace();
  }
  if (!options.inputsPath.empty()) {
    feeding.replay.emplace(std::move(inputs), registry);
    if (!feeding.replay->check(inputError)) {
      return fail(options.inputsPath + ": " + inputError);
    }
  }
  if (!options.recordPath.empty()) {
    feeding.recorder.emplace();
    feeding.recorder->recordSeed(platform::Random::seed());
  }
  loader.emplace(registry);
  loader->install(engine);
  // The loader has written the one line that says what is wrong with the file.
  if (!engine.loadSceneNow(scene)) {
    return kBadUsage;
  }
  if (options.level) {
    game::handLevelToRegistry(*options.level);
  }

  screenshotDue = !options.screenshotPath.empty();
  // With no stop of its own a screenshot run ends with its picture: offscreen nobody could
  // close the window.
  stopAfterScreenshot = screenshotDue && !options.seconds && !options.untilEnd;
  // A run driven by an input file or taken for a screenshot steps at the fixed headless frame
  // time, as fast as the machine draws: the same file always shows the same moments.
  scripted = feeding.replay || !options.screenshotPath.empty();
  if (options.renderScale) {
    renderer->renderScale().setFixed(*options.renderScale);
  } else if (!scripted) {
    renderer->renderScale().followFrameTime();
  }
  return std::nullopt;
}

bool Run::frame() {
  if (stop.stopNow(engine)) {
    return false;
  }
  if (window) {
    return windowFrame();
  }
  // Headless: at the fixed rate, as fast as the machine runs.
  feeding.beforeFrame(engine);
  engine.runFrame(platform::kHeadlessFrameSeconds);
  return true;
}

bool Run::windowFrame() {
  window->pumpEvents();
  if (window->closeRequested()) {
    return false;
  }
  // A call or a notification that takes the player away pauses the level, as on a phone.
  if (window->takeInterruption()) {
    game::pauseLevelOnInterruption();
  }
  feeding.beforeFrame(engine);
  renderer->setDrawing(!screenshotDue ||
                       engine.time().unscaledTime + kScreenshotWarmUpSeconds + kClockTolerance >=
                           *options.screenshotAt);
  engine.runFrame(frameSeconds);
  if (platform::InputSystem::current().keyDown(platform::Key::f12)) {
    saveKeyedScreenshot(*renderer, dataDir);
  }
  if (screenshotDue && engine.time().unscaledTime + kClockTolerance >= *options.screenshotAt) {
    screenshotDue = false;
    if (!renderer->saveScreenshot(options.screenshotPath)) {
      status = fail("cannot save the screenshot to '" + options.screenshotPath + "'", kFailedRun);
      return false;
    }
    if (stopAfterScreenshot) {
      return false;
    }
  }
  // A frame that drew nothing leaves the window showing what it showed.
  if (renderer->drawing()) {
    window->present();
    if (firstFrame) {
      firstFrame = false;
      logFirstFramePresented(started);
    }
  }
  float paced = window->paceFrame(scripted ? 0 : engine.targetFrameRate());
  frameSeconds = scripted ? platform::kHeadlessFrameSeconds : paced;
  return true;
}

int Run::finish() {
  if (feeding.recorder && !feeding.recorder->write(options.recordPath)) {
    return fail("cannot write the recording to '" + options.recordPath + "'", kFailedRun);
  }
  engine.notifyApplicationQuit();
  platform::Progress::save();
  if (options.reportPath) {
    app::RunReport report{engine.activeSceneName(), engine.time().unscaledTime,
                          engine.time().frameCount, game::summariseLevel(), std::nullopt};
    if (feeding.autopilot) {
      report.autopilot = feeding.autopilot->report();
    }
    report.seed = platform::Random::seed();
    if (!app::writeReport(report, *options.reportPath)) {
      return fail("cannot write the report to '" + *options.reportPath + "'", kFailedRun);
    }
  }
  platform::Advertising::setPresenter(nullptr);
  if (windowInput) {
    engine.removeSystem(*windowInput);
  }
  renderer->removeOverlay(interfaceDrawing);
  engine.removeSystem(*renderer);
  return status;
}

// Everything a headless run leaves is written and flushed by the time it finishes: the store's
// writes are durable as they are made (closing it removes its journal, as at any exit), the
// report, recording, log and analytics lines are closed or flushed. Taking its scene, physics
// world and assets apart one object at a time would only delay the exit.
[[noreturn]] void leaveWithoutTeardown(int status) {
  platform::Progress::install(nullptr);
  std::fflush(nullptr);
  std::_Exit(status);
}

}  // namespace

int main(int argc, char** argv) {
  auto run = std::make_unique<Run>();
  if (std::optional<int> status = run->start(argc, argv)) {
    return *status;
  }
  // In a browser the frames go on after main has returned, so the run is kept beyond it.
  static std::unique_ptr<Run> running;
  static int exitStatus = 0;
  running = std::move(run);
  platform::runFrameLoop([] { return running->frame(); },
                         [] {
                           exitStatus = running->finish();
                           if (running->options.headless) {
                             leaveWithoutTeardown(exitStatus);
                           }
                           running.reset();
                         });
  return exitStatus;
}
