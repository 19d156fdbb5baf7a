// What one frame of level 1 costs while the car drives, headless: every component, the physics
// steps, the wheels, the cameras and the interface model, with nothing drawn. The real-time
// factor is how many times faster than a 60 frames-a-second player a headless run goes. The
// argument adds that many standing cones (static box colliders) in rows beyond the lot, where the
// car never goes: a course that stands still should cost nothing a frame, however large.

#include <benchmark/benchmark.h>

#include <string>

#include "bench/level_one_drive.h"
#include "bench/level_one_session.h"
#include "platform/physics/box_collider.h"
#include "platform/render/renderer.h"

namespace {

constexpr int kConesPerRow = 100;
constexpr float kConeSpacing = 1.5f;
// Well past the lot's far edge (z = 28).
constexpr float kFirstRowZ = 60;
const platform::Vec3 kConeSize{0.4f, 0.7f, 0.4f};

void addStandingCones(platform::Engine& engine, int count) {
  platform::SceneObject& course = engine.createObject("Cones");
  for (int i = 0; i < count; ++i) {
    platform::SceneObject& cone = engine.createObject("Cone", &course.transform());
    cone.transform().setPosition(
        {(static_cast<float>(i % kConesPerRow) - kConesPerRow / 2) * kConeSpacing, kConeSize.y / 2,
         kFirstRowZ + static_cast<float>(i / kConesPerRow) * kConeSpacing});
    cone.addComponent<platform::BoxCollider>().setSize(kConeSize);
  }
}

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
  addStandingCones(engine, static_cast<int>(state.range(0)));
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
BENCHMARK(LevelOneFrameWhileDriving)
    ->Arg(0)
    ->Arg(1000)
    ->Arg(5000)
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
