#pragma once

// Audio clips: PCM samples held in memory, mono or stereo, at any sample rate. The game's
// small sounds are made in code (procedural_clips.h) and registered by name, so a scene file
// names a clip ("click") as it names any other asset; each is synthesised the first time its
// samples are wanted, so a run that plays no sound (a headless one) makes none.

#include <cstddef>
#include <functional>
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
  // A clip of `frames` frames whose samples `make` gives the first time they are wanted.
  AudioClip(int channels, int sampleRate, std::size_t frames,
            std::function<std::vector<float>()> make);

  int channels() const { return channels_; }
  int sampleRate() const { return sampleRate_; }
  // Samples per channel.
  std::size_t frameCount() const { return frames_; }
  // Seconds at normal pitch.
  float length() const;
  // False until the samples of a clip made when wanted have been made.
  bool samplesMade() const { return !make_; }
  const std::vector<float>& samples() const {
    if (make_) {
      makeNow();
    }
    return samples_;
  }

 private:
  void makeNow() const;

  int channels_;
  int sampleRate_;
  std::size_t frames_ = 0;
  mutable std::vector<float> samples_;
  mutable std::function<std::vector<float>()> make_;
};

// Lets AssetLibrary answer for audio clips and registers the procedural clips. Safe to call
// again; every AudioSource and the AudioSystem make sure of it.
void registerAudioAssets();

}  // namespace platform
