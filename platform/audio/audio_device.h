#pragma once

// Private to the audio library: the OpenAL Soft output behind the AudioSystem. A fixed set of
// voices (OpenAL sources) is made when the device opens; each clip becomes one OpenAL buffer
// the first time it is heard and stays until the device closes.

#include <AL/al.h>
#include <AL/alc.h>

#include <array>
#include <map>
#include <memory>
#include <string>

#include "platform/audio/audio_clip.h"

namespace platform {

class AudioDevice {
 public:
  static constexpr int kVoiceCount = 32;

  // Null, after one log line, when the device cannot be opened.
  static std::unique_ptr<AudioDevice> open(const std::string& deviceName);
  ~AudioDevice();
  AudioDevice(const AudioDevice&) = delete;
  AudioDevice& operator=(const AudioDevice&) = delete;

  // A free voice, or -1 when every voice is busy.
  int acquireVoice();
  void releaseVoice(int voice);
  // Loads the clip into the voice at `offsetSeconds`, stopped; `keep` holds the clip for as
  // long as its buffer lives.
  void startVoice(int voice, const std::shared_ptr<AudioClip>& clip, float offsetSeconds);
  // Sounding plays the voice (or resumes it); otherwise it is held where it is. A voice that
  // has played its clip to the end stays stopped.
  void setVoice(int voice, float gain, float pitch, bool loop, bool sounding);
  void setListenerGain(float gain);
  int soundingVoiceCount() const;

 private:
  AudioDevice(ALCdevice* device, ALCcontext* context);
  ALuint bufferFor(const std::shared_ptr<AudioClip>& clip);

  struct Buffer {
    std::shared_ptr<AudioClip> clip;
    ALuint name = 0;
  };

  ALCdevice* device_;
  ALCcontext* context_;
  std::array<ALuint, kVoiceCount> voices_{};
  std::array<bool, kVoiceCount> busy_{};
  std::map<const AudioClip*, Buffer> buffers_;
};

}  // namespace platform
