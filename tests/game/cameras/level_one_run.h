#pragma once

// Level 1 started as the command line's --level 1 starts it, fed an input file at the fixed
// frame time, so a run is the same frame for frame; for pictures of the cameras at set moments
// and for timing frames drawn for real.

#include <memory>
#include <optional>
#include <string>

#include "app/input_replay.h"
#include "game/cameras/reflection_manager.h"
#include "game/game.h"
#include "game/state/custom_player_prefs.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/input/input_script.h"
#include "platform/store/progress.h"
#include "tests/game/shipped_scene.h"

namespace game {

// Holds the accelerator down the lane of cones and brakes in the spot: the level is won.
inline constexpr const char* kWinningDrive =
    TIGHT_SPOT_SOURCE_DIR "/tests/game/vehicle/drive_level1.json";
// The opening flight hands the camera to the follow rig after 4 s.
inline constexpr double kFlightEnds = 4.0;

class LevelOneRun {
 public:
  LevelOneRun() {
    // A returning player: the camera shots are taken without level 1's lesson on screen.
    platform::Progress::setInt(keys::kTutorial, 1);
  }
  ~LevelOneRun() { platform::Log::clear(); }

  platform::Engine& engine() { return scene_.engine; }

  // Empty when it started; else what went wrong. Without the mirror the scene's floor
  // reflection never starts, so the frame is the same scene drawn once.
  std::string start(const std::string& inputFile, bool mirror = true) {
    std::string error;
    if (!game::storeLevelChoice(1, error)) {
      return error;
    }
    platform::InputScript script;
    if (!platform::InputScript::read(inputFile, script, error)) {
      return error;
    }
    replay_.emplace(std::move(script), scene_.registry);
    if (!replay_->check(error)) {
      return error;
    }
    if (!scene_.load(game::kGameplayScene)) {
      return "the gameplay scene did not load";
    }
    game::handLevelToRegistry(1);
    platform::SceneObject* camera = scene_.engine.find("topCamera");
    auto* reflection = camera ? camera->getComponent<ReflectionManager>() : nullptr;
    if (!reflection) {
      return "the gameplay camera carries no floor reflection";
    }
    reflection->setEnabled(mirror);
    return {};
  }

  // One frame, fed what the input file holds for it.
  void frame() {
    replay_->playDue(scene_.engine, scene_.engine.time().unscaledTime, nullptr);
    scene_.engine.runFrame(platform::kHeadlessFrameSeconds);
  }
  void runUntil(double seconds) {
    while (scene_.engine.time().unscaledTime + kClockTolerance < seconds) {
      frame();
    }
  }

 private:
  static constexpr double kClockTolerance = 1e-9;

  ShippedScene scene_;
  std::optional<app::InputReplay> replay_;
};

}  // namespace game
