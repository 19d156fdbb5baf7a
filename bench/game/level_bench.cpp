// What one frame of level 1 costs while the car drives, headless: every component, the physics
// steps, the wheels, the cameras and the interface model, with nothing drawn. The real-time
// factor is how many times faster than a 60 frames-a-second player a headless run goes.

#include <benchmark/benchmark.h>

#include <chrono>

#include "app/component_catalogue.h"
#include "game/state/custom_player_prefs.h"
#include "game/state/general.h"
#include "platform/core/asset.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/render/renderer.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/scene_loader.h"
#include "platform/store/progress.h"

namespace {

// The opening flight of level 1 lasts 4 s; the car then drives for the rest of the run.
constexpr int kFramesBeforeDriving = 5 * 60;

void LevelOneFrameWhileDriving(benchmark::State& state) {
  platform::Progress::reset();
  platform::Progress::setInt(game::keys::kLevelNumber, 0);
  platform::Progress::setString(game::CustomPlayerPrefs::CurrectCar(), "Vantor");
  platform::AssetLibrary::setRoot(TIGHT_SPOT_SOURCE_DIR "/assets");
  platform::Engine engine;
  app::registerBuiltInAssets();
  auto renderer = platform::Renderer::createHeadless();
  engine.addSystem(*renderer);
  platform::ComponentRegistry registry;
  app::registerComponents(registry);
  platform::SceneLoader loader(registry);
  loader.install(engine);
  if (!engine.loadSceneNow("Scene01")) {
    state.SkipWithError("Scene01 did not load");
    return;
  }
  engine.runFrames(kFramesBeforeDriving);
  game::General* level = game::General::Instance.get().get();
  if (!level) {
    state.SkipWithError("no level controller");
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
  platform::Log::clear();
  engine.removeSystem(*renderer);
}
BENCHMARK(LevelOneFrameWhileDriving)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
