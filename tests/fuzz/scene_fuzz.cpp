// A scene file, then the same text as a prefab, built by the loader with every component the
// game registers, then one frame of the built scene: no text may crash the game, and a rejected
// file is one short line.

#include <string>

#include "app/component_catalogue.h"
#include "platform/core/asset.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/prefab.h"
#include "platform/scene/scene_loader.h"
#include "platform/services/advertising.h"
#include "platform/services/analytics.h"
#include "platform/store/progress.h"
#include "tests/fuzz/fuzz_input.h"

namespace {

constexpr float kFrameSeconds = 1.0f / 60;

void checkErrorLines() {
  for (const platform::LogLine& line : platform::Log::lines()) {
    if (line.level == platform::LogLevel::error) {
      fuzz::checkOneLine(line.text);
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool prepared = [] {
    platform::AssetLibrary::setRoot(TIGHT_SPOT_SOURCE_DIR "/assets");
    return true;
  }();
  (void)prepared;
  std::string_view text = fuzz::textOf(data, size);
  platform::Log::clear();
  platform::Progress::reset();
  platform::Analytics::open({});
  platform::Advertising::reset();
  {
    platform::Engine engine;
    platform::ComponentRegistry registry;
    app::registerBuiltInAssets();
    app::registerComponents(registry);
    platform::SceneLoader loader(registry);
    loader.install(engine);
    if (loader.loadText(engine, text, "fuzz.json")) {
      engine.runFrame(kFrameSeconds);
    }
    if (auto prefab = platform::Prefab::fromText(text, "fuzz.json")) {
      if (platform::instantiate(*prefab, nullptr)) {
        engine.runFrame(kFrameSeconds);
      }
    }
  }
  checkErrorLines();
  return 0;
}
