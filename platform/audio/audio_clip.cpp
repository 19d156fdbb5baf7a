#include "platform/audio/audio_clip.h"

#include <cassert>

#include "platform/audio/procedural_clips.h"
#include "platform/core/log.h"
#include "platform/core/quoted_text.h"

namespace platform {
namespace {

constexpr int kFallbackSampleRate = 44100;

bool validLayout(int channels, int sampleRate, std::size_t sampleCount) {
  return (channels == 1 || channels == 2) && sampleRate > 0 &&
         sampleCount % static_cast<std::size_t>(channels) == 0;
}

}  // namespace

AudioClip::AudioClip(int channels, int sampleRate, std::vector<float> samples)
    : channels_(channels), sampleRate_(sampleRate), samples_(std::move(samples)) {
  bool valid = validLayout(channels, sampleRate, samples_.size());
  assert(valid && "an audio clip has 1 or 2 channels, a positive rate and whole frames");
  if (!valid) {
    channels_ = 1;
    sampleRate_ = kFallbackSampleRate;
    samples_.clear();
  }
  frames_ = samples_.size() / static_cast<std::size_t>(channels_);
}

AudioClip::AudioClip(int channels, int sampleRate, std::size_t frames,
                     std::function<std::vector<float>()> make)
    : channels_(channels), sampleRate_(sampleRate), frames_(frames), make_(std::move(make)) {
  bool valid = validLayout(channels, sampleRate, 0);
  assert(valid && "an audio clip has 1 or 2 channels and a positive rate");
  if (!valid) {
    channels_ = 1;
    sampleRate_ = kFallbackSampleRate;
    frames_ = 0;
    make_ = nullptr;
  }
}

// The clip keeps the length it was announced with: what was made is cut or padded with silence.
void AudioClip::makeNow() const {
  auto make = std::move(make_);
  make_ = nullptr;
  samples_ = make();
  samples_.resize(frames_ * static_cast<std::size_t>(channels_));
}

float AudioClip::length() const {
  return static_cast<float>(static_cast<double>(frameCount()) / sampleRate_);
}

void registerAudioAssets() {
  static const bool registered = [] {
    // Every clip is made in code and registered by name; a name that is not one of them is
    // a mistake in the scene.
    AssetLibrary::addLoader(std::string(AudioClip::kAssetKind),
                            [](const std::string& name) -> std::shared_ptr<Asset> {
                              Log::error("No audio clip named '" + quotedForLine(name) + "'");
                              return nullptr;
                            });
    registerProceduralClips();
    return true;
  }();
  (void)registered;
}

}  // namespace platform
