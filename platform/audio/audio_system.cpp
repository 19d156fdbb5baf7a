#include "platform/audio/audio_system.h"

#include <algorithm>
#include <cassert>

#include "platform/audio/audio_device.h"
#include "platform/audio/audio_listener.h"
#include "platform/audio/audio_source.h"
#include "platform/core/log.h"

namespace platform {
namespace {

AudioSystem* runningSystem = nullptr;

}  // namespace

std::vector<AudioSource*>& AudioSystem::sources() {
  // Never freed: sources of a static-lifetime engine may go after every other static.
  static auto* all = new std::vector<AudioSource*>();
  return *all;
}

void AudioSystem::sourceGone(AudioSource& source) {
  if (runningSystem) {
    runningSystem->releaseVoice(source);
  }
  std::erase(sources(), &source);
}

AudioSystem::AudioSystem(Engine& engine, Output output, const std::string& deviceName)
    : EngineSystem(SystemPhase::audio), engine_(engine) {
  assert(!runningSystem && "one audio system at a time");
  runningSystem = this;
  registerAudioAssets();
  if (output == Output::device) {
    device_ = AudioDevice::open(deviceName);
  }
  engine_.addSystem(*this);
}

AudioSystem::~AudioSystem() {
  engine_.removeSystem(*this);
  for (AudioSource* source : sources()) {
    releaseVoice(*source);
  }
  runningSystem = nullptr;
}

int AudioSystem::soundingVoiceCount() const {
  return device_ ? device_->soundingVoiceCount() : 0;
}

void AudioSystem::frameEnded() {
  if (!device_) {
    return;  // the sources keep their own time; there is nothing to hear
  }
  device_->setListenerGain(AudioListener::volume());
  for (AudioSource* source : sources()) {
    keepVoiceInStep(*source);
  }
}

void AudioSystem::keepVoiceInStep(AudioSource& source) {
  source.settle();
  // A muted source keeps its own time; it gets a voice again, at its place, once it is heard.
  float heard = AudioListener::heardVolume(source.volume_, source.group_);
  if (!source.playing_ || heard <= 0) {
    releaseVoice(source);
    return;
  }
  if (source.voice_ < 0) {
    source.voice_ = device_->acquireVoice();
    if (source.voice_ < 0) {
      if (!toldVoicesRanOut_) {
        Log::warning("More sounds at once than the " + std::to_string(AudioDevice::kVoiceCount) +
                     " voices of the sound device; the extra ones are not heard");
        toldVoicesRanOut_ = true;
      }
      return;
    }
    source.voiceStart_ = source.starts_ - 1;  // start it below
  }
  if (source.voiceStart_ != source.starts_) {
    device_->startVoice(source.voice_, source.clip_, source.time());
    source.voiceStart_ = source.starts_;
  }
  float pitch = std::clamp(source.pitch_, 0.0f, AudioSource::kMaxPitch);
  bool sounding = !source.paused_ && !AudioListener::paused() && pitch > 0;
  // The overall volume is the device's listener gain; the voice carries the rest.
  float gain = std::clamp(source.volume_, 0.0f, 1.0f) * AudioListener::groupVolume(source.group_);
  device_->setVoice(source.voice_, gain, pitch, source.loop_, sounding);
}

void AudioSystem::releaseVoice(AudioSource& source) {
  if (source.voice_ >= 0 && device_) {
    device_->releaseVoice(source.voice_);
  }
  source.voice_ = -1;
}

}  // namespace platform
