/*
 * Plays an AnimatorController's states on its own transform and on transforms below it. layers_
 * holds one playback per controller layer: the current state, its time and one target per track.
 * bound_ records which controller these were built for, and bindIfChanged rebuilds them when it
 * differs. Each update advances the times and then writes the poses in layer order, so where two
 * layers move the same transform the later one wins.
 */
#include "platform/anim/animator.h"

#include <algorithm>
#include <string>

#include "platform/core/engine.h"
#include "platform/core/fields.h"
#include "platform/core/log.h"
#include "platform/core/quoted_text.h"
#include "platform/core/scene_object.h"

namespace platform {

Animator::Animator() {
  registerAnimationAssets();
}

void Animator::describeFields(FieldVisitor& fields) {
  fields("controller", controller_);
  fields("speed", speed_);
}

double Animator::now() const {
  return engine().time().time;
}

void Animator::setController(std::shared_ptr<AnimatorController> controller) {
  controller_ = std::move(controller);
  // An animator not yet enabled binds when it is.
  if (isActiveAndEnabled()) {
    bindIfChanged();
  }
}

// The controller may also arrive through a scene file's field, which sets it directly; every
// entry point binds it before use.
void Animator::bindIfChanged() {
  if (controller_.get() == bound_) {
    return;
  }
  bound_ = controller_.get();
  // State numbers and targets belong to the former controller, so each layer starts again in its
  // default state. Without a controller no layers remain.
  layers_.clear();
  if (!controller_) {
    return;
  }
  layers_.resize(controller_->layers().size());
  for (std::size_t i = 0; i < layers_.size(); ++i) {
    // Room for the largest state up front, so entering another state need not grow the list.
    layers_[i].targets.reserve(controller_->maxTracksPerState());
    enterState(i, controller_->layers()[i].defaultState, 0);
  }
}

void Animator::setSpeed(float speed) {
  bindIfChanged();
  // Time already played counts at the old speed.
  if (isActiveAndEnabled()) {
    // If 2 s have passed since the mark at speed 1, setSpeed(3) adds 2 s of playing, not 6.
    advanceLayers(now());
  }
  speed_ = speed;
}

void Animator::enterState(std::size_t layer, int state, double startSeconds) {
  LayerPlayback& playback = layers_[layer];
  playback.state = state;
  playback.time = startSeconds;
  // Marking now makes the next advance count only the time since the state was entered.
  playback.markedAt = now();
  playback.targets.clear();
  if (state == AnimatorLayer::kNoState) {
    return;
  }
  const AnimatorState& entered = controller_->layers()[layer].states[state];
  for (const TransformTrack& track : entered.clip->tracks()) {
    Transform* target = track.path.empty() ? &transform() : transform().find(track.path);
    if (!target) {
      Log::warning("Animator on '" + quotedForLine(sceneObject().name()) + "': state '" +
                   quotedForLine(entered.name) + "' moves '" + quotedForLine(track.path) +
                   "', which is not below it");
    }
    // A missing child is stored as null rather than left out, because applyLayer pairs targets
    // with tracks by index.
    playback.targets.emplace_back(target);
  }
}

int Animator::firstLayerWith(std::string_view stateName) const {
  if (!controller_) {
    return kAnyLayer;
  }
  const auto& layers = controller_->layers();
  for (std::size_t i = 0; i < layers.size(); ++i) {
    if (layers[i].findState(stateName) != AnimatorLayer::kNoState) {
      return static_cast<int>(i);
    }
  }
  return kAnyLayer;
}

bool Animator::hasState(std::string_view stateName, int layer) const {
  if (!controller_) {
    return false;
  }
  if (layer == kAnyLayer) {
    return firstLayerWith(stateName) != kAnyLayer;
  }
  const auto& layers = controller_->layers();
  return layer >= 0 && static_cast<std::size_t>(layer) < layers.size() &&
         layers[static_cast<std::size_t>(layer)].findState(stateName) != AnimatorLayer::kNoState;
}

void Animator::play(std::string_view stateName, int layer, float normalizedTime) {
  // Binding first gives layers_ an entry for each layer of the current controller, which
  // enterState indexes.
  bindIfChanged();
  if (!hasState(stateName, layer)) {
    std::string where = layer == kAnyLayer ? "" : " on layer " + std::to_string(layer);
    Log::warning("Animator on '" + quotedForLine(sceneObject().name()) + "' has no state '" +
                 quotedForLine(stateName) + "'" + where + (controller_ ? "" : " (no controller)"));
    return;
  }
  if (layer == kAnyLayer) {
    layer = firstLayerWith(stateName);
  }
  std::size_t index = static_cast<std::size_t>(layer);
  int state = controller_->layers()[index].findState(stateName);
  float clipLength =
      controller_->layers()[index].states[static_cast<std::size_t>(state)].clip->length();
  // normalizedTime is a share of the clip: 0.5 of a 4 s clip starts at 2 s. Negative values start
  // at 0; values above 1 are kept, and clipTime wraps or holds them.
  enterState(index, state, std::max(normalizedTime, 0.0f) * clipLength);
  // The start pose shows at once, even when this frame's update has already run.
  if (isActiveAndEnabled()) {
    applyLayer(layers_[index], index);
  }
}

std::string_view Animator::currentState(int layer) const {
  // This const method cannot bind. Until a newly set controller is bound, it returns an empty name
  // rather than look up old state numbers in the new controller.
  if (!controller_ || controller_.get() != bound_ || layer < 0 ||
      static_cast<std::size_t>(layer) >= layers_.size()) {
    return {};
  }
  const LayerPlayback& playback = layers_[static_cast<std::size_t>(layer)];
  if (playback.state == AnimatorLayer::kNoState) {
    return {};
  }
  return controller_->layers()[static_cast<std::size_t>(layer)]
      .states[static_cast<std::size_t>(playback.state)]
      .name;
}

double Animator::stateTime(int layer) const {
  if (currentState(layer).empty()) {
    return 0;
  }
  // The time is not wrapped, so for a looping state it can grow past the clip's length.
  return layers_[static_cast<std::size_t>(layer)].time;
}

void Animator::onEnable() {
  bindIfChanged();
  // Time spent disabled does not count.
  double at = now();
  // Only the mark moves; the played time stays, so each state resumes where it stopped.
  for (LayerPlayback& playback : layers_) {
    playback.markedAt = at;
  }
}

void Animator::advanceLayers(double at) {
  for (std::size_t i = 0; i < layers_.size(); ++i) {
    LayerPlayback& playback = layers_[i];
    if (playback.state != AnimatorLayer::kNoState) {
      float stateSpeed =
          controller_->layers()[i].states[static_cast<std::size_t>(playback.state)].speed;
      // Both speeds multiply: 0.5 s at animator speed 2 and state speed 3 adds 3 s. A negative
      // product runs the time backwards, which clipTime accepts.
      playback.time += (at - playback.markedAt) * speed_ * stateSpeed;
    }
    playback.markedAt = at;
  }
}

void Animator::update() {
  bindIfChanged();
  advanceLayers(now());
  for (std::size_t i = 0; i < layers_.size(); ++i) {
    applyLayer(layers_[i], i);
  }
}

void Animator::applyLayer(const LayerPlayback& playback, std::size_t layer) const {
  if (playback.state == AnimatorLayer::kNoState) {
    return;
  }
  const AnimatorState& state =
      controller_->layers()[layer].states[static_cast<std::size_t>(playback.state)];
  const AnimationClip& clip = *state.clip;
  // The state's own loop setting is used here, not the clip's.
  float at = clip.clipTime(playback.time, state.loop);
  const auto& tracks = clip.tracks();
  for (std::size_t t = 0; t < tracks.size(); ++t) {
    Transform* target = playback.targets[t].get();
    // Null when the child was not found on entering the state; the other tracks still play.
    if (!target) {
      continue;
    }
    // A track without position keys leaves the target's position as it is, and likewise for
    // rotation, so another layer or other code can drive that part.
    if (tracks[t].movesPosition()) {
      target->setLocalPosition(tracks[t].positionAt(at));
    }
    if (tracks[t].movesRotation()) {
      target->setLocalRotation(tracks[t].rotationAt(at));
    }
  }
}

}  // namespace platform
