/*
 * Builds a controller from its JSON file and registers the loaders that find clips and controllers
 * by name. loadFile parses the file, then readController, readLayer and readState work down
 * through it, handing on the path of the field they are reading so that an error can name it. A
 * FieldError thrown at any depth drops what was read so far and ends in loadFile, which logs it
 * and returns null. Each state loads its clip through AssetLibrary while the file is being read,
 * so registerAnimationAssets should have run by then.
 */
#include "platform/anim/animator_controller.h"

#include <algorithm>

#include "platform/anim/anim_file_reader.h"
#include "platform/core/json_text.h"
#include "platform/core/log.h"

namespace platform {
namespace {

using anim_file::FieldError;

// {"name": "spin", "clip": "spin_clip", "speed": 1, "loop": true}; the clip defaults to the
// state's own name and the loop flag to the clip's.
AnimatorState readState(const nlohmann::json& value, const std::string& field) {
  anim_file::requireObject(value, field);
  anim_file::requireOnly(value, field, {"name", "clip", "speed", "loop"});
  AnimatorState state;
  if (!value.contains("name")) {
    throw FieldError(anim_file::member(field, "name"), "missing");
  }
  state.name = anim_file::readText(value["name"], anim_file::member(field, "name"));
  std::string clipName = value.contains("clip")
                             ? anim_file::readText(value["clip"], anim_file::member(field, "clip"))
                             : state.name;
  // Checked after the default is taken, so a state without a clip entry whose own name cannot
  // serve as a clip name is also reported here, under "clip".
  if (!anim_file::isSafeAssetName(clipName)) {
    throw FieldError(anim_file::member(field, "clip"),
                     "'" + quotedForLine(clipName) + "' is not a clip name");
  }
  state.clip = AssetLibrary::load<AnimationClip>(clipName);
  // One clip that does not load fails the whole controller. The loop default below and
  // maxTracksPerState rely on this, as both use the clip without a null check.
  if (!state.clip) {
    throw FieldError(anim_file::member(field, "clip"),
                     "no usable clip '" + quotedForLine(clipName) + "'");
  }
  if (value.contains("speed")) {
    state.speed = anim_file::readNumber(value["speed"], anim_file::member(field, "speed"));
  }
  // An explicit false wins over a clip that loops; the clip is asked only when the key is absent,
  // so it has to be loaded by now.
  state.loop = value.contains("loop")
                   ? anim_file::readFlag(value["loop"], anim_file::member(field, "loop"))
                   : state.clip->loop();
  return state;
}

AnimatorLayer readLayer(const nlohmann::json& value, const std::string& field) {
  anim_file::requireObject(value, field);
  anim_file::requireOnly(value, field, {"name", "default", "states"});
  AnimatorLayer layer;
  if (value.contains("name")) {
    layer.name = anim_file::readText(value["name"], anim_file::member(field, "name"));
  }
  std::string statesField = anim_file::member(field, "states");
  if (!value.contains("states")) {
    throw FieldError(statesField, "missing");
  }
  const nlohmann::json& states = anim_file::requireArray(value["states"], statesField);
  for (std::size_t i = 0; i < states.size(); ++i) {
    std::string stateField = anim_file::element(statesField, i);
    AnimatorState state = readState(states[i], stateField);
    // findState returns the first match, so a second state of the same name could never be reached
    // by name. The test comes before push_back, or the state would find itself.
    if (layer.findState(state.name) != AnimatorLayer::kNoState) {
      throw FieldError(anim_file::member(stateField, "name"),
                       "a second state named '" + quotedForLine(state.name) + "'");
    }
    layer.states.push_back(std::move(state));
  }
  if (value.contains("default")) {
    std::string defaultField = anim_file::member(field, "default");
    std::string name = anim_file::readText(value["default"], defaultField);
    // Resolved once every state has been read, so the default may be any of them: with states
    // "idle" and "run", the default "run" is stored as index 1. Without a default entry the layer
    // keeps kNoState.
    layer.defaultState = layer.findState(name);
    if (layer.defaultState == AnimatorLayer::kNoState) {
      throw FieldError(defaultField, "no state named '" + quotedForLine(name) + "'");
    }
  }
  return layer;
}

std::shared_ptr<AnimatorController> readController(const nlohmann::json& file) {
  anim_file::requireObject(file, "");
  anim_file::requireOnly(file, "", {"layers"});
  if (!file.contains("layers")) {
    throw FieldError("layers", "missing");
  }
  const nlohmann::json& layers = anim_file::requireArray(file["layers"], "layers");
  if (layers.empty()) {
    throw FieldError("layers", "a controller needs at least one layer");
  }
  std::vector<AnimatorLayer> read;
  for (std::size_t i = 0; i < layers.size(); ++i) {
    read.push_back(readLayer(layers[i], anim_file::element("layers", i)));
  }
  return std::make_shared<AnimatorController>(std::move(read));
}

// T supplies loadFile and fileFor. The name is checked first because fileFor puts it into the path
// unchanged.
template <class T>
std::shared_ptr<Asset> loadByName(const std::string& name, std::string_view what) {
  if (!anim_file::isSafeAssetName(name)) {
    Log::error(std::string(what) + " name '" + quotedForLine(name) +
               "' is not a name inside the assets");
    return nullptr;
  }
  return T::loadFile(T::fileFor(name));
}

}  // namespace

// The match is exact, case included. The index stays right only while the states keep their order.
int AnimatorLayer::findState(std::string_view stateName) const {
  for (std::size_t i = 0; i < states.size(); ++i) {
    if (states[i].name == stateName) {
      return static_cast<int>(i);
    }
  }
  return kNoState;
}

// The largest single state counts, not a sum over layers: states with 3 and 7 tracks in one layer
// and 5 in another give 7. No states give 0. A controller built directly from layers must also
// have a clip in every state.
std::size_t AnimatorController::maxTracksPerState() const {
  std::size_t most = 0;
  for (const AnimatorLayer& layer : layers_) {
    for (const AnimatorState& state : layer.states) {
      most = std::max(most, state.clip->tracks().size());
    }
  }
  return most;
}

std::filesystem::path AnimatorController::fileFor(std::string_view name) {
  return AssetLibrary::root() / kFolder / (std::string(name) + ".json");
}

std::shared_ptr<AnimatorController> AnimatorController::loadFile(
    const std::filesystem::path& file) {
  std::optional<nlohmann::json> parsed = anim_file::readFile(file, "Animator controller");
  if (!parsed) {
    return nullptr;
  }
  try {
    return readController(*parsed);
  } catch (const FieldError& error) {
    // readController passes an empty path for the root, so an empty field means the fault lies in
    // the top-level value itself.
    Log::error(quotedForLine(file.string()) + ": " +
               (error.field.empty() ? "file" : quotedForLine(error.field)) + ": " + error.what());
    return nullptr;
  }
}

void registerAnimationAssets() {
  // The initialiser of a local static runs once, on the first call, so later calls add no second
  // pair of loaders.
  static const bool registered = [] {
    AssetLibrary::addLoader(std::string(AnimationClip::kAssetKind), [](const std::string& name) {
      return loadByName<AnimationClip>(name, "Animation clip");
    });
    AssetLibrary::addLoader(std::string(AnimatorController::kAssetKind),
                            [](const std::string& name) {
                              return loadByName<AnimatorController>(name, "Animator controller");
                            });
    return true;
  }();
  (void)registered;
}

}  // namespace platform
