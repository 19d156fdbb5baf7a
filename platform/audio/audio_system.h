#pragma once

// The audio system makes the sound of the audio sources: each frame, after everything else,
// it gives every playing source a voice on the sound device and keeps that voice's position,
// pitch, volume and looping in step with the source. Sources keep their own state and timing
// (audio_source.h), so when there is no sound device, or in a headless run, the system simply
// stays silent and the game cannot tell the difference.
//
// Create it after the engine and destroy it before; one at a time.

#include <memory>
#include <string>
#include <vector>

#include "platform/core/engine.h"

namespace platform {

class AudioDevice;
class AudioSource;

class AudioSystem final : public EngineSystem {
 public:
  enum class Output {
    device,  // the sound card; silent, after one log line, when it cannot be opened
    silent,  // headless runs and tests: no sound card is touched
  };

  // `deviceName` picks an output device by its name; empty means the system's default.
  explicit AudioSystem(Engine& engine, Output output = Output::device,
                       const std::string& deviceName = {});
  ~AudioSystem() override;
  AudioSystem(const AudioSystem&) = delete;
  AudioSystem& operator=(const AudioSystem&) = delete;

  bool silent() const { return device_ == nullptr; }
  // Voices now sounding on the device; 0 when silent.
  int soundingVoiceCount() const;

  void frameEnded() override;

 private:
  friend class AudioSource;

  // Every audio source that exists, in the order they were made.
  static std::vector<AudioSource*>& sources();
  static void sourceGone(AudioSource& source);
  void keepVoiceInStep(AudioSource& source);
  void releaseVoice(AudioSource& source);

  Engine& engine_;
  std::unique_ptr<AudioDevice> device_;
  bool toldVoicesRanOut_ = false;
};

}  // namespace platform
