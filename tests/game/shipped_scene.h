#pragma once

// A fresh engine that plays the game's shipped scenes and prefabs the way the executable does:
// every component and built-in asset it registers, the scene loader installed, assets read from
// the repository's assets folder, and an empty store, analytics and advertising, as for a first
// start. A test fixture derives from it and adds its own setup after.

#include <string>

#include "app/component_catalogue.h"
#include "platform/core/asset.h"
#include "platform/core/engine.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/scene_loader.h"
#include "platform/services/advertising.h"
#include "platform/services/analytics.h"
#include "platform/store/progress.h"

namespace game {

struct ShippedScene {
  platform::Engine engine;
  platform::ComponentRegistry registry;
  platform::SceneLoader loader{registry};

  ShippedScene() {
    platform::Progress::reset();
    platform::Analytics::open({});
    platform::Advertising::reset();
    platform::AssetLibrary::setRoot(TIGHT_SPOT_SOURCE_DIR "/assets");
    app::registerBuiltInAssets();
    app::registerComponents(registry);
    loader.install(engine);
  }

  // A scene from assets/scenes by its name, loaded at once; false if it did not load.
  bool load(const std::string& scene) { return engine.loadSceneNow(scene); }
};

}  // namespace game
