// What one frame of level 1 costs while the car drives, headless: every component, the physics
// steps, the wheels, the cameras and the interface model, with nothing drawn. The real-time
// factor is how many times faster than a 60 frames-a-second player a headless run goes.

#include <benchmark/benchmark.h>

#include <string>

#include "bench/level_one_drive.h"
#include "bench/level_one_session.h"
#include "platform/render/renderer.h"

namespace {

void LevelOneFrameWhileDriving(benchmark::State& state) {
  auto renderer = platform::Renderer::createHeadless();
  bench::LevelOneSession session(*renderer);
  platform::Engine& engine = session.engine();
  std::string error;
  game::General* level = session.start(error);
  if (!level) {
    state.SkipWithError(error.c_str());
    return;
  }
  bench::LevelOneDrive drive(*level);
  for (int frame = 0; frame < bench::LevelOneDrive::kFramesToSettle; ++frame) {
    drive.press();
    engine.runFrame();
  }
  double frames = 0;
  for (auto _ : state) {
    drive.press();
    engine.runFrame();
    frames += 1;
  }
  // Fail loudly: a level that ended or a car off the lot times something else.
  if (std::string fault = drive.fault(); !fault.empty()) {
    state.SkipWithError(fault.c_str());
    return;
  }
  state.counters["realtime_factor"] =
      benchmark::Counter(frames * platform::kHeadlessFrameSeconds, benchmark::Counter::kIsRate);
}
BENCHMARK(LevelOneFrameWhileDriving)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
