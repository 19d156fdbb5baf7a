#include "platform/audio/audio_listener.h"

#include <algorithm>

#include "platform/core/class_state.h"
#include "platform/core/engine.h"

namespace platform {
namespace {

// Each new engine starts with the listener at full volume and running.
ClassWide<float> listenerVolume{1.0f};
ClassWide<bool> listenerPaused{false};
ClassWide<double> pausedSince{0.0};
ClassWide<double> pausedTotal{0.0};

double unscaledNow() {
  return Engine::current().time().unscaledTime;
}

}  // namespace

float AudioListener::volume() {
  return listenerVolume;
}

void AudioListener::setVolume(float volume) {
  listenerVolume = std::clamp(volume, 0.0f, 1.0f);
}

bool AudioListener::paused() {
  return listenerPaused;
}

void AudioListener::setPaused(bool paused) {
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

double AudioListener::playbackClock() {
  double now = listenerPaused ? pausedSince.get() : unscaledNow();
  return now - pausedTotal;
}

}  // namespace platform
