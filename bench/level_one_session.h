#pragma once

// Level 1 with the Vantor in a fresh engine, as the benchmarks of the whole game take it: the
// scene loaded with every component and asset the executable registers, on the renderer the
// benchmark gives, and run past its opening flight so the controls are up.

#include <memory>
#include <string>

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

namespace bench {

class LevelOneSession {
 public:
  // Level 1's opening flight lasts 4 s; the controls are up a moment later.
  static constexpr int kFramesBeforeDriving = 5 * 60;

  explicit LevelOneSession(platform::Renderer& renderer) : renderer_(renderer) {
    platform::Progress::reset();
    platform::Progress::setInt(game::keys::kLevelNumber, 0);
    platform::Progress::setString(game::CustomPlayerPrefs::CurrectCar(), "Vantor");
    // A returning player: level 1's lesson is not drawn or kept up in the driving frames.
    platform::Progress::setInt(game::keys::kTutorial, 1);
    platform::AssetLibrary::setRoot(TIGHT_SPOT_SOURCE_DIR "/assets");
    app::registerBuiltInAssets();
    engine_.addSystem(renderer_);
    app::registerComponents(registry_);
    loader_.install(engine_);
  }
  ~LevelOneSession() {
    engine_.removeSystem(renderer_);
    platform::Log::clear();
  }

  // The level controller once the controls are up, or null with the reason in `error`.
  game::General* start(std::string& error) {
    if (!engine_.loadSceneNow("Scene01")) {
      error = "Scene01 did not load";
      return nullptr;
    }
    engine_.runFrames(kFramesBeforeDriving);
    game::General* level = game::General::Instance.get().get();
    if (!level) {
      error = "no level controller";
    }
    return level;
  }

  platform::Engine& engine() { return engine_; }

 private:
  platform::Renderer& renderer_;
  platform::Engine engine_;
  platform::ComponentRegistry registry_;
  platform::SceneLoader loader_{registry_};
};

}  // namespace bench
