/*
 * Holds the volumes and the pause state shared by all sources, and derives from them the clock
 * that sources play on. setPaused notes when a pause begins and adds its length to a running total
 * when it ends; playbackClock takes that total off unscaled time.
 */
#include "platform/audio/audio_listener.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/class_state.h"
#include "platform/core/engine.h"

namespace platform {
namespace {

// Each new engine starts with the listener at full volume and running.
ClassWide<float> listenerVolume{1.0f};
ClassWide<bool> listenerPaused{false};
// Meaningful only while listenerPaused is true.
ClassWide<double> pausedSince{0.0};
ClassWide<double> pausedTotal{0.0};
ClassWide<std::vector<std::pair<std::string, float>>> groupVolumes;

// A volume that is not a number counts as full, as if never set.
float fittedVolume(float volume) {
  // NaN is tested first because std::clamp would let it through.
  return std::isnan(volume) ? 1.0f : std::clamp(volume, 0.0f, 1.0f);
}

double unscaledNow() {
  return Engine::current().time().unscaledTime;
}

}  // namespace

float AudioListener::volume() {
  return listenerVolume;
}

void AudioListener::setVolume(float volume) {
  listenerVolume = fittedVolume(volume);
}

float AudioListener::groupVolume(std::string_view group) {
  for (const auto& [name, volume] : groupVolumes.get()) {
    if (name == group) {
      return volume;
    }
  }
  return 1.0f;
}

void AudioListener::setGroupVolume(std::string_view group, float volume) {
  for (auto& [name, kept] : groupVolumes.get()) {
    if (name == group) {
      kept = fittedVolume(volume);
      return;
    }
  }
  groupVolumes.get().emplace_back(std::string(group), fittedVolume(volume));
}

float AudioListener::heardVolume(float sourceVolume, std::string_view group) {
  return std::clamp(sourceVolume, 0.0f, 1.0f) * groupVolume(group) * listenerVolume.get();
}

bool AudioListener::paused() {
  return listenerPaused;
}

void AudioListener::setPaused(bool paused) {
  // A repeated pause would move pausedSince forward, and a repeated resume would add the same
  // pause twice.
  if (paused == listenerPaused) {
    return;
  }
  if (paused) {
    pausedSince = unscaledNow();
  } else {
    pausedTotal = pausedTotal + (unscaledNow() - pausedSince);
  }
  listenerPaused = paused;
}

// Paused at 10 s and resumed at 14 s, the clock reads 10 throughout the pause and 11 at 15 s.
double AudioListener::playbackClock() {
  double now = listenerPaused ? pausedSince.get() : unscaledNow();
  return now - pausedTotal;
}

}  // namespace platform
