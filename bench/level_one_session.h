#pragma once

// Level 1 with the Vantor in a fresh engine, as the benchmarks of the whole game take it: the
// scene loaded with every component and asset the executable registers, on the renderer the
// benchmark gives, and run past its opening flight so the controls are up.

#include <string>

#include "game/level/general.h"
#include "game/state/custom_player_prefs.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/render/renderer.h"
#include "platform/store/progress.h"
#include "tests/game/shipped_scene.h"

namespace bench {

class LevelOneSession {
 public:
  // Level 1's opening flight lasts 4 s; the controls are up a moment later.
  static constexpr int kFramesBeforeDriving = 5 * 60;

  explicit LevelOneSession(platform::Renderer& renderer) : renderer_(renderer) {
    platform::Progress::setInt(game::keys::kLevelNumber, 0);
    platform::Progress::setString(game::CustomPlayerPrefs::CurrectCar(), "Vantor");
    // A returning player: level 1's lesson is not drawn or kept up in the driving frames.
    platform::Progress::setInt(game::keys::kTutorial, 1);
    engine().addSystem(renderer_);
  }
  ~LevelOneSession() {
    engine().removeSystem(renderer_);
    platform::Log::clear();
  }

  // The level controller once the controls are up, or null with the reason in `error`.
  game::General* start(std::string& error) {
    if (!game_.load("Scene01")) {
      error = "Scene01 did not load";
      return nullptr;
    }
    engine().runFrames(kFramesBeforeDriving);
    game::General* level = game::General::Instance.get().get();
    if (!level) {
      error = "no level controller";
    }
    return level;
  }

  platform::Engine& engine() { return game_.engine; }

 private:
  platform::Renderer& renderer_;
  game::ShippedScene game_;
};

}  // namespace bench
