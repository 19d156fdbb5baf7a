// What one frame of level 1 costs while the car drives, headless: every component, the physics
// steps, the wheels, the cameras and the interface model, with nothing drawn. The real-time
// factor is how many times faster than a 60 frames-a-second player a headless run goes.

#include <benchmark/benchmark.h>

#include <string>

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
  level->ToogleAccelerate(true);
  double frames = 0;
  for (auto _ : state) {
    engine.runFrame();
    frames += 1;
    // Brake now and then so the car keeps driving about the course instead of resting at the cap.
    if (static_cast<long>(frames) % 120 == 0) {
      level->ToogleAccelerate(!level->Accelerate);
    }
  }
  state.counters["realtime_factor"] =
      benchmark::Counter(frames * platform::kHeadlessFrameSeconds, benchmark::Counter::kIsRate);
}
BENCHMARK(LevelOneFrameWhileDriving)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
