// What the lot's mirror costs in a frame of level 1 while the car drives: the scene drawn a
// second time from below the floor into a half-size texture, copied, and laid over the lot.
// Each frame is measured to the end of its drawing (a software rasteriser queues its work), at
// the 1280x720 of a phone in landscape, offscreen when there is no display; then headless, where
// nothing is drawn and the mirror costs only its camera's bookkeeping.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "platform/render/render_overlay.h"
#include "platform/render/renderer.h"
#include "tests/game/cameras/level_one_run.h"
#include "tests/platform/ui/screen_capture.h"

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
// Timed from just after the opening flight, while the car drives down the lane of cones.
constexpr double kTimedFrom = 4.5;
constexpr int kTimedFrames = 60;

struct NoInterface final : platform::RenderOverlay {
  void drawOverlay(int, int) override {}
};

void reportFrame(benchmark::State& state, const platform::RenderStats& stats) {
  state.counters["cameras"] = stats.cameras;
  state.counters["draw_calls"] = stats.drawCalls;
  state.counters["triangles"] = static_cast<double>(stats.triangles);
}

void LevelOneFrameDrawn(benchmark::State& state) {
  bool mirror = state.range(0) != 0;
  std::string error;
  auto capture = platform::ScreenCapture::open(kWidth, kHeight, error);
  if (!capture) {
    state.SkipWithError(("no OpenGL ES 3.0 context: " + error).c_str());
    return;
  }
  NoInterface noInterface;
  game::LevelOneRun run;
  capture->attach(run.engine(), noInterface);
  std::string problem = run.start(game::kWinningDrive, mirror);
  if (!problem.empty()) {
    state.SkipWithError(problem.c_str());
    capture->detach(run.engine(), noInterface);
    return;
  }
  run.runUntil(kTimedFrom);
  capture->finish();
  for (auto _ : state) {
    run.frame();
    capture->finish();
  }
  reportFrame(state, platform::Renderer::current()->stats());
  capture->detach(run.engine(), noInterface);
}
BENCHMARK(LevelOneFrameDrawn)
    ->ArgName("mirror")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(kTimedFrames)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void LevelOneFrameHeadless(benchmark::State& state) {
  bool mirror = state.range(0) != 0;
  game::LevelOneRun run;
  auto renderer = platform::Renderer::createHeadless(kWidth, kHeight);
  run.engine().addSystem(*renderer);
  std::string problem = run.start(game::kWinningDrive, mirror);
  if (!problem.empty()) {
    state.SkipWithError(problem.c_str());
    run.engine().removeSystem(*renderer);
    return;
  }
  run.runUntil(kTimedFrom);
  for (auto _ : state) {
    run.frame();
  }
  reportFrame(state, renderer->stats());
  run.engine().removeSystem(*renderer);
}
BENCHMARK(LevelOneFrameHeadless)
    ->ArgName("mirror")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(kTimedFrames * 2)
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
