#pragma once

// Audio clips: PCM samples held in memory, mono or stereo, at any sample rate. The game's
// small sounds are synthesised at start-up (procedural_clips.h) and registered by name, so a
// scene file names a clip ("click") as it names any other asset.

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/asset.h"

namespace platform {

class AudioClip final : public Asset {
 public:
  static constexpr std::string_view kAssetKind = "AudioClip";

  // `samples` are interleaved frames in -1..1; `channels` is 1 or 2. Anything else is a
  // programming mistake: it asserts, and a release build keeps a silent mono clip.
  AudioClip(int channels, int sampleRate, std::vector<float> samples);

  int channels() const { return channels_; }
  int sampleRate() const { return sampleRate_; }
  // Samples per channel.
  std::size_t frameCount() const { return samples_.size() / static_cast<std::size_t>(channels_); }
  // Seconds at normal pitch.
  float length() const;
  const std::vector<float>& samples() const { return samples_; }

 private:
  int channels_;
  int sampleRate_;
  std::vector<float> samples_;
};

// Lets AssetLibrary answer for audio clips and registers the procedural clips. Safe to call
// again; every AudioSource and the AudioSystem make sure of it.
void registerAudioAssets();

}  // namespace platform
