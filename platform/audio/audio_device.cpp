/*
 * Plays clips through OpenAL, reached by the function table that openAl() returns. open sets up
 * the device and makes its context current, which the source and buffer calls below depend on; the
 * constructor then makes the voices. A caller takes a voice with acquireVoice, loads it with
 * startVoice, starts and adjusts it with setVoice, and gives it back with releaseVoice. Voice
 * numbers index voices_ and busy_ unchecked, so only numbers from acquireVoice may be passed in.
 */
#include "platform/audio/audio_device.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/audio/openal_library.h"
#include "platform/core/captured_standard_error.h"
#include "platform/core/log.h"

namespace platform {
namespace {

constexpr float kFullScale = 32767.0f;

// 1.0 becomes 32767, -1.0 becomes -32767 and 0.5 becomes 16383, the fraction being cut off. The
// clamp comes first because converting a float beyond the 16-bit range is undefined.
std::vector<std::int16_t> toPcm16(const std::vector<float>& samples) {
  std::vector<std::int16_t> pcm(samples.size());
  for (std::size_t i = 0; i < samples.size(); ++i) {
    pcm[i] = static_cast<std::int16_t>(std::clamp(samples[i], -1.0f, 1.0f) * kFullScale);
  }
  return pcm;
}

}  // namespace

std::unique_ptr<AudioDevice> AudioDevice::open(const std::string& deviceName) {
  // OpenAL Soft's own complaints about a missing sound card are noise next to our one line;
  // a developer who wants them sets ALSOFT_LOGLEVEL.
  setenv("ALSOFT_LOGLEVEL", "0", 0);
  if (!openAl().loaded) {
    Log::warning("No sound library: " + openAl().error + "; the game runs silent");
    return nullptr;
  }
  ALCdevice* device = nullptr;
  {
    // The sound card libraries under OpenAL print their own lines when there is no card.
    CapturedStandardError chatter("sound library");
    // A null name asks OpenAL for its default device.
    device = openAl().alcOpenDevice(deviceName.empty() ? nullptr : deviceName.c_str());
  }
  if (!device) {
    Log::warning("No sound device could be opened" +
                 (deviceName.empty() ? std::string() : " ('" + deviceName + "')") +
                 "; the game runs silent");
    return nullptr;
  }
  ALCcontext* context = openAl().alcCreateContext(device, nullptr);
  // Creating the context and making it current can each fail, so the context may or may not exist
  // here. It goes before the device, which OpenAL will not close while it still has a context.
  if (!context || openAl().alcMakeContextCurrent(context) != ALC_TRUE) {
    Log::warning("The sound device could not be set up; the game runs silent");
    if (context) {
      openAl().alcDestroyContext(context);
    }
    openAl().alcCloseDevice(device);
    return nullptr;
  }
  // The constructor is private, out of reach of std::make_unique.
  return std::unique_ptr<AudioDevice>(new AudioDevice(device, context));
}

AudioDevice::AudioDevice(ALCdevice* device, ALCcontext* context)
    : device_(device), context_(context) {
  openAl().alGenSources(kVoiceCount, voices_.data());
  for (ALuint voice : voices_) {
    // The game's sounds are not placed in space: every voice plays at the listener.
    openAl().alSourcei(voice, AL_SOURCE_RELATIVE, AL_TRUE);
    openAl().alSource3f(voice, AL_POSITION, 0, 0, 0);
  }
}

AudioDevice::~AudioDevice() {
  // One at a time: the browser's OpenAL (Emscripten 3.1.6) fails on alSourceStopv.
  for (ALuint voice : voices_) {
    openAl().alSourceStop(voice);
  }
  // Sources go before buffers, since OpenAL refuses to delete a buffer that a source still uses.
  // The context must stay current until both are gone.
  openAl().alDeleteSources(kVoiceCount, voices_.data());
  for (auto& [clip, buffer] : buffers_) {
    openAl().alDeleteBuffers(1, &buffer.name);
  }
  openAl().alcMakeContextCurrent(nullptr);
  openAl().alcDestroyContext(context_);
  openAl().alcCloseDevice(device_);
}

// Takes the lowest free voice. It stays busy until releaseVoice, even after its clip has played
// out.
int AudioDevice::acquireVoice() {
  for (int i = 0; i < kVoiceCount; ++i) {
    if (!busy_[static_cast<std::size_t>(i)]) {
      busy_[static_cast<std::size_t>(i)] = true;
      return i;
    }
  }
  return -1;
}

void AudioDevice::releaseVoice(int voice) {
  ALuint source = voices_[static_cast<std::size_t>(voice)];
  // Stopped first, because OpenAL rejects a change of buffer on a playing or paused source.
  openAl().alSourceStop(source);
  openAl().alSourcei(source, AL_BUFFER, 0);
  busy_[static_cast<std::size_t>(voice)] = false;
}

// Buffers are keyed by the clip's address. The entry also shares ownership of the clip, so that
// address cannot pass to another clip while the buffer exists. The first call for a clip reads its
// samples, which is when a clip made on demand is synthesised.
ALuint AudioDevice::bufferFor(const std::shared_ptr<AudioClip>& clip) {
  if (auto found = buffers_.find(clip.get()); found != buffers_.end()) {
    return found->second.name;
  }
  std::vector<std::int16_t> pcm = toPcm16(clip->samples());
  ALuint name = 0;
  openAl().alGenBuffers(1, &name);
  // The size is in bytes: one second of stereo at 44100 Hz is 88200 samples, or 176400 bytes.
  openAl().alBufferData(name, clip->channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16,
                        pcm.data(), static_cast<ALsizei>(pcm.size() * sizeof(std::int16_t)),
                        clip->sampleRate());
  buffers_[clip.get()] = {clip, name};
  return name;
}

void AudioDevice::startVoice(int voice, const std::shared_ptr<AudioClip>& clip,
                             float offsetSeconds) {
  ALuint source = voices_[static_cast<std::size_t>(voice)];
  openAl().alSourceStop(source);
  openAl().alSourceRewind(source);  // back to the initial state, so setVoice knows to start it
  openAl().alSourcei(source, AL_BUFFER, static_cast<ALint>(bufferFor(clip)));
  // The source is not playing yet, so the offset takes effect when setVoice starts it.
  openAl().alSourcef(source, AL_SEC_OFFSET, offsetSeconds);
}

void AudioDevice::setVoice(int voice, float gain, float pitch, bool loop, bool sounding) {
  ALuint source = voices_[static_cast<std::size_t>(voice)];
  openAl().alSourcef(source, AL_GAIN, gain);
  openAl().alSourcef(source, AL_PITCH, pitch);
  openAl().alSourcei(source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
  ALint state = AL_INITIAL;
  openAl().alGetSourcei(source, AL_SOURCE_STATE, &state);
  // AL_STOPPED matches neither branch, so calling this again after a clip has ended does not
  // replay it; only startVoice brings the voice back to AL_INITIAL.
  if (sounding && (state == AL_INITIAL || state == AL_PAUSED)) {
    openAl().alSourcePlay(source);
  } else if (!sounding && state == AL_PLAYING) {
    openAl().alSourcePause(source);
  }
}

void AudioDevice::setListenerGain(float gain) {
  openAl().alListenerf(AL_GAIN, gain);
}

// Voices that are held, finished or not yet started do not count, even if busy.
int AudioDevice::soundingVoiceCount() const {
  int sounding = 0;
  for (std::size_t i = 0; i < voices_.size(); ++i) {
    ALint state = AL_INITIAL;
    openAl().alGetSourcei(voices_[i], AL_SOURCE_STATE, &state);
    sounding += busy_[i] && state == AL_PLAYING ? 1 : 0;
  }
  return sounding;
}

}  // namespace platform
