#pragma once

// Animator controllers: the states an animator can play, grouped in layers. Each state plays
// one clip; a layer may name a default state, entered as soon as an animator takes the
// controller. Controllers are JSON files in assets/anim/controllers/<name>.json, loaded by
// name: AssetLibrary::load<AnimatorController>("name").

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/animation_clip.h"
#include "platform/core/asset.h"

namespace platform {

struct AnimatorState {
  std::string name;
  std::shared_ptr<const AnimationClip> clip;
  // A fraction of normal speed, multiplied with the animator's own speed.
  float speed = 1;
  bool loop = false;
};

struct AnimatorLayer {
  static constexpr int kNoState = -1;

  std::string name;
  std::vector<AnimatorState> states;
  int defaultState = kNoState;

  // The index of the state of that name, or kNoState.
  int findState(std::string_view stateName) const;
};

class AnimatorController final : public Asset {
 public:
  static constexpr std::string_view kAssetKind = "AnimatorController";
  static constexpr std::string_view kFolder = "anim/controllers";

  explicit AnimatorController(std::vector<AnimatorLayer> layers) : layers_(std::move(layers)) {}

  const std::vector<AnimatorLayer>& layers() const { return layers_; }
  // The most paths any one state moves, so an animator can size its bindings once.
  std::size_t maxTracksPerState() const;

  // Reads a controller file and loads the clips its states name. Null, after one log line
  // naming the file and the field at fault, when anything is missing or wrong.
  static std::shared_ptr<AnimatorController> loadFile(const std::filesystem::path& file);
  static std::filesystem::path fileFor(std::string_view name);

 private:
  std::vector<AnimatorLayer> layers_;
};

// Lets AssetLibrary load clips and controllers by name from assets/anim/. Safe to call again;
// every Animator makes sure of it, so a scene that names a controller always finds its loader.
void registerAnimationAssets();

}  // namespace platform
