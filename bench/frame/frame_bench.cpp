// What a player's machine spends on the game: one rendered frame of level 1 while the car
// drives, at 1280×720 through SDL's offscreen driver (software GL here; llvmpipe uses every
// core unless LP_NUM_THREADS says otherwise, so run it again with LP_NUM_THREADS=2 for the
// two-core figure; the label says how many threads drew); the peak memory of the windowed game over
// ten seconds of level 1; and the time from starting the program to its first frame of the menu on
// screen.

#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/level_one_drive.h"
#include "bench/level_one_session.h"
#include "game/level/general.h"
#include "platform/core/engine.h"
#include "platform/input/input_system.h"
#include "platform/render/renderer.h"
#include "platform/render/window.h"
#include "platform/ui/ui_renderer.h"

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr int kMeasuredFrames = 360;
// The argument that pins the scene at the window's full resolution, drawn straight onto it.
constexpr int kFullScalePercent = 100;
constexpr const char* kFirstFrameLine = "First frame presented";

void offscreenWhenNoDisplay() {
  if (!std::getenv("DISPLAY") && !std::getenv("SDL_VIDEODRIVER")) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
  }
}

// How many threads llvmpipe draws with: LP_NUM_THREADS when set, otherwise one per online core
// (so on a shared machine the figure depends on what it runs on). Other drivers ignore it.
std::string rasterizerThreads(const std::string& description) {
  if (description.find("llvmpipe") == std::string::npos) {
    return "not llvmpipe, LP_NUM_THREADS does not apply";
  }
  if (const char* threads = std::getenv("LP_NUM_THREADS")) {
    return std::string("llvmpipe threads ") + threads + " (LP_NUM_THREADS)";
  }
  return "llvmpipe threads " + std::to_string(sysconf(_SC_NPROCESSORS_ONLN)) +
         " (all cores, LP_NUM_THREADS unset)";
}

// Processor time of every thread of the process, the rasteriser's included. Other work on a
// shared machine stretches a frame's wall time by taking the cores away; it stretches this far
// less, so a change shows in it through loads that swamp the frame time.
double processorMsSoFar() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values.empty() ? 0 : values[values.size() / 2];
}

// The argument is the share of the screen's resolution the 3D scene is drawn at, in percent; 0
// lets it follow the frame time as the game does when a player plays. Half and the scale's floor,
// 0.4, pinned, are where the following scale settles on two llvmpipe threads of a quiet and of a
// busy machine: the frames to profile.
void LevelOneRenderedFrameWhileDriving(benchmark::State& state) {
  offscreenWhenNoDisplay();
  platform::WindowOptions options;
  options.width = kWidth;
  options.height = kHeight;
  options.vsync = false;
  options.sceneDrawnOnWindow = state.range(0) == kFullScalePercent;
  std::string error;
  auto window = platform::Window::open(options, error);
  if (!window) {
    state.SkipWithError(("no OpenGL ES 3.0 window: " + error).c_str());
    return;
  }
  auto renderer = platform::Renderer::createForWindow(*window);
  if (state.range(0) == 0) {
    renderer->renderScale().followFrameTime();
  } else {
    renderer->renderScale().setFixed(static_cast<float>(state.range(0)) / 100.0f);
  }
  platform::InputSystem::current().setScreenSize(window->drawableWidth(), window->drawableHeight());
  platform::UiRenderer interfaceDrawing;
  renderer->addOverlay(interfaceDrawing);
  bench::LevelOneSession session(*renderer);
  platform::Engine& engine = session.engine();
  game::General* level = session.start(error);
  if (!level) {
    state.SkipWithError(error.c_str());
    return;
  }
  bench::LevelOneDrive drive(*level);
  for (int frame = 0; frame < bench::LevelOneDrive::kFramesToSettle; ++frame) {
    drive.press();
    engine.runFrame();
    window->present();
  }
  renderer->finish();
  std::vector<double> frameMs;
  std::vector<double> processorMs;
  frameMs.reserve(kMeasuredFrames);
  processorMs.reserve(kMeasuredFrames);
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    double processorAtStart = processorMsSoFar();
    drive.press();
    engine.runFrame();
    window->present();
    renderer->finish();
    frameMs.push_back(
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
            .count());
    processorMs.push_back(processorMsSoFar() - processorAtStart);
  }
  state.SetLabel(renderer->description() + ", " + rasterizerThreads(renderer->description()));
  renderer->removeOverlay(interfaceDrawing);
  // Fail loudly: a level that ended or a car off the lot draws something else.
  if (std::string fault = drive.fault(); !fault.empty()) {
    state.SkipWithError(fault.c_str());
    return;
  }
  double middle = median(frameMs);
  state.counters["median_ms"] = middle;
  state.counters["fps"] = middle > 0 ? 1000.0 / middle : 0;
  state.counters["cpu_ms"] = median(processorMs);
  state.counters["triangles"] = static_cast<double>(renderer->stats().triangles);
  state.counters["draws"] = renderer->stats().drawCalls;
  state.counters["render_scale"] = renderer->renderScale().value();
}
BENCHMARK(LevelOneRenderedFrameWhileDriving)
    ->Arg(kFullScalePercent)
    ->Arg(50)
    ->Arg(40)
    ->Arg(0)
    ->Iterations(kMeasuredFrames)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

std::filesystem::path freshDataFolder() {
  char pattern[] = "/tmp/tight-spot-bench-XXXXXX";
  return mkdtemp(pattern);
}

// The executables the process benchmarks start: this build's, then, when TIGHT_SPOT_BASELINE
// names another build's executable (an unchanged copy of the game), that one too, in turn with
// this one each iteration, so a change is given as a ratio measured side by side.
std::vector<std::string> programs() {
  std::vector<std::string> found{TIGHT_SPOT_EXECUTABLE};
  if (const char* baseline = std::getenv("TIGHT_SPOT_BASELINE"); baseline && *baseline) {
    found.emplace_back(baseline);
  }
  return found;
}

// What one run of the game gave: its peak memory, the time to the line `waitFor` (0 when not
// seen) and to its exit, and whether it ended well.
struct GameRun {
  double peakMiB = 0;
  double lineMs = 0;
  double exitMs = 0;
  bool succeeded = false;
};

GameRun runGame(const std::string& program, std::vector<std::string> arguments,
                const std::string& waitFor = "") {
  std::filesystem::path data = freshDataFolder();
  arguments.push_back("--data-dir");
  arguments.push_back(data.string());
  arguments.push_back("--no-analytics");
  GameRun run;
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) {
    return run;
  }
  auto started = std::chrono::steady_clock::now();
  pid_t child = fork();
  if (child == 0) {
    dup2(pipeEnds[1], STDERR_FILENO);
    close(pipeEnds[0]);
    close(pipeEnds[1]);
    std::vector<char*> argv;
    std::string name = program;
    argv.push_back(name.data());
    for (std::string& argument : arguments) {
      argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    execv(name.c_str(), argv.data());
    _exit(127);
  }
  close(pipeEnds[1]);
  auto sinceStart = [&] {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started)
        .count();
  };
  FILE* stream = fdopen(pipeEnds[0], "r");
  char line[512];
  while (stream && std::fgets(line, sizeof line, stream)) {
    if (!waitFor.empty() && run.lineMs == 0 &&
        std::string(line).find(waitFor) != std::string::npos) {
      run.lineMs = sinceStart();
    }
  }
  if (stream) {
    std::fclose(stream);
  }
  int status = 0;
  rusage usage{};
  wait4(child, &status, 0, &usage);
  run.exitMs = sinceStart();
  run.peakMiB = static_cast<double>(usage.ru_maxrss) / 1024.0;
  run.succeeded = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  std::filesystem::remove_all(data);
  return run;
}

// Runs every program once an iteration, in turn, and reports `figure` of each: the median of
// this build's as `name`, the baseline's as "baseline_" + `name` and their ratio.
template <class Figure>
void runSideBySide(benchmark::State& state, const std::vector<std::string>& arguments,
                   const std::string& waitFor, const std::string& name, Figure figure) {
  std::vector<std::string> builds = programs();
  std::vector<std::vector<double>> figures(builds.size());
  for (auto _ : state) {
    for (std::size_t i = 0; i < builds.size(); ++i) {
      GameRun run = runGame(builds[i], arguments, waitFor);
      if (!run.succeeded || (!waitFor.empty() && run.lineMs == 0)) {
        state.SkipWithError(("the game did not run as asked: " + builds[i]).c_str());
        return;
      }
      figures[i].push_back(figure(run));
    }
  }
  state.counters[name] = median(figures[0]);
  if (builds.size() > 1) {
    state.counters["baseline_" + name] = median(figures[1]);
    state.counters["ratio"] = median(figures[0]) / median(figures[1]);
  }
}

void WindowedGamePeakMemory(benchmark::State& state) {
  offscreenWhenNoDisplay();
  runSideBySide(state, {"--level", "1", "--seconds", "10", "--windowed", "1280x720"}, "",
                "peak_rss_MiB", [](const GameRun& run) { return run.peakMiB; });
}
BENCHMARK(WindowedGamePeakMemory)->Iterations(3)->Unit(benchmark::kSecond)->UseRealTime();

// From starting the program to the line it logs once the menu's first frame is on screen,
// as the parent sees it: loading the program and its libraries counts too.
void MenuFirstFrameAfterStart(benchmark::State& state) {
  offscreenWhenNoDisplay();
  runSideBySide(state, {"--seconds", "1", "--windowed", "1280x720"}, kFirstFrameLine, "median_ms",
                [](const GameRun& run) { return run.lineMs; });
}
BENCHMARK(MenuFirstFrameAfterStart)->Iterations(7)->Unit(benchmark::kMillisecond)->UseRealTime();

// A whole headless run of level 1 from its input file to its end, start-up and all.
void HeadlessLevelOneRunToItsEnd(benchmark::State& state) {
  std::string inputs = TIGHT_SPOT_SOURCE_DIR "/tests/app/screens/complete_level1.json";
  runSideBySide(state, {"--headless", "--level", "1", "--inputs", inputs, "--until-end"}, "",
                "median_ms", [](const GameRun& run) { return run.exitMs; });
}
BENCHMARK(HeadlessLevelOneRunToItsEnd)->Iterations(9)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
