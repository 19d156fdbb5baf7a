// Frame cost of the renderer at 1280×720 through SDL's offscreen driver (software GL here):
// a car park of 200 boxes under the sun with its shadow map, a scene of about 50,000 small
// triangles, and the headless twin. llvmpipe uses every core unless LP_NUM_THREADS says
// otherwise (scripts/bench can be run with LP_NUM_THREADS=2 for the two-core figure).

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <string>

#include "platform/core/engine.h"
#include "platform/render/built_in_assets.h"
#include "platform/render/camera.h"
#include "platform/render/environment.h"
#include "platform/render/light.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/procedural_meshes.h"
#include "platform/render/renderer.h"
#include "platform/render/window.h"

namespace platform {
namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr int kBoxCount = 200;
constexpr int kBoxesPerRow = 20;

// One window for each multisampling setting, kept for the whole run.
Window* sharedWindow(int multisamples) {
  static std::map<int, std::unique_ptr<Window>> windows;
  auto& window = windows[multisamples];
  if (!window) {
    if (!std::getenv("DISPLAY") && !std::getenv("SDL_VIDEODRIVER")) {
      setenv("SDL_VIDEODRIVER", "offscreen", 1);
    }
    WindowOptions options;
    options.width = kWidth;
    options.height = kHeight;
    options.vsync = false;
    options.multisamples = multisamples;
    std::string error;
    window = Window::open(options, error);
  }
  return window.get();
}

// A camera looking over rows of boxes on asphalt, the sun casting their shadows.
void buildCarPark(Engine& engine, std::shared_ptr<Mesh> box, int count) {
  registerBuiltInRenderAssets();
  engine.createObject("Environment").addComponent<Environment>();
  SceneObject& sun = engine.createObject("Sun");
  sun.transform().setEulerAngles({50, -35, 0});
  sun.addComponent<Light>(LightType::directional);
  SceneObject& ground = engine.createObject("Ground");
  ground.transform().setLocalScale({10, 1, 10});
  ground.addComponent<MeshRenderer>(AssetLibrary::load<Mesh>(built_in::kPlaneMesh),
                                    AssetLibrary::load<Material>(built_in::kAsphaltMaterial));
  std::shared_ptr<Material> colours[] = {std::make_shared<Material>(Color{0.8f, 0.15f, 0.1f}),
                                         std::make_shared<Material>(Color{0.2f, 0.3f, 0.8f}),
                                         std::make_shared<Material>(Color{0.9f, 0.8f, 0.2f})};
  for (int i = 0; i < count; ++i) {
    SceneObject& object = engine.createObject("Box");
    float x = static_cast<float>(i % kBoxesPerRow) * 2.0f - kBoxesPerRow;
    float z = static_cast<float>(i / kBoxesPerRow) * 3.0f;
    object.transform().setPosition({x, 0.5f, z});
    object.transform().setEulerAngles({0, static_cast<float>(i * 17 % 90), 0});
    object.addComponent<MeshRenderer>(box, colours[i % 3]);
  }
  SceneObject& camera = engine.createObject("Camera");
  camera.transform().setPosition({0, 9, -14});
  camera.transform().lookAt(Vec3{0, 0, 12});
  camera.addComponent<Camera>();
}

// state.range(0): samples a pixel.
void runScene(benchmark::State& state, std::shared_ptr<Mesh> box, int count) {
  Window* window = sharedWindow(static_cast<int>(state.range(0)));
  if (!window) {
    state.SkipWithError("no OpenGL ES 3.0 context");
    return;
  }
  Engine engine;
  auto renderer = Renderer::createForWindow(*window);
  engine.addSystem(*renderer);
  buildCarPark(engine, std::move(box), count);
  engine.runFrames(3);
  renderer->finish();
  for (auto _ : state) {
    engine.runFrame();
    renderer->finish();
  }
  state.counters["fps"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["triangles"] = static_cast<double>(renderer->stats().triangles);
  state.counters["draws"] = renderer->stats().drawCalls;
  engine.removeSystem(*renderer);
}

void BM_CarParkOf200Boxes(benchmark::State& state) {
  runScene(state, makeBox(), kBoxCount);
}
BENCHMARK(BM_CarParkOf200Boxes)
    ->ArgName("samples")
    ->Arg(4)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// 84 rounded boxes of 588 triangles each: about 50,000 triangles on screen.
void BM_FiftyThousandTriangles(benchmark::State& state) {
  runScene(state, makeRoundedBox(0.12f), 84);
}
BENCHMARK(BM_FiftyThousandTriangles)
    ->ArgName("samples")
    ->Arg(4)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_HeadlessCarParkOf200Boxes(benchmark::State& state) {
  Engine engine;
  auto renderer = Renderer::createHeadless(kWidth, kHeight);
  engine.addSystem(*renderer);
  buildCarPark(engine, makeBox(), kBoxCount);
  for (auto _ : state) {
    engine.runFrame();
  }
  engine.removeSystem(*renderer);
}
BENCHMARK(BM_HeadlessCarParkOf200Boxes)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace platform

BENCHMARK_MAIN();
