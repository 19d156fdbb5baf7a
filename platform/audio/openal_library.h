#pragma once

// Inside the audio library only: OpenAL's functions, reached through a table filled the first
// time a sound device is opened, so a headless run, which opens none, never loads OpenAL and the
// sound-card libraries under it. The browser build links OpenAL in and fills the table directly.

#include <AL/al.h>
#include <AL/alc.h>

#include <string>

namespace platform {

// Every OpenAL function the audio library calls, by its full name.
#define TIGHT_SPOT_OPENAL_FUNCTIONS(FUNCTION) \
  FUNCTION(alBufferData)                      \
  FUNCTION(alDeleteBuffers)                   \
  FUNCTION(alDeleteSources)                   \
  FUNCTION(alGenBuffers)                      \
  FUNCTION(alGenSources)                      \
  FUNCTION(alGetSourcei)                      \
  FUNCTION(alListenerf)                       \
  FUNCTION(alSource3f)                        \
  FUNCTION(alSourcePause)                     \
  FUNCTION(alSourcePlay)                      \
  FUNCTION(alSourceRewind)                    \
  FUNCTION(alSourceStop)                      \
  FUNCTION(alSourcef)                         \
  FUNCTION(alSourcei)                         \
  FUNCTION(alcCloseDevice)                    \
  FUNCTION(alcCreateContext)                  \
  FUNCTION(alcDestroyContext)                 \
  FUNCTION(alcMakeContextCurrent)             \
  FUNCTION(alcOpenDevice)

struct OpenAlLibrary {
#define TIGHT_SPOT_OPENAL_POINTER(name) decltype(&::name) name = nullptr;
  TIGHT_SPOT_OPENAL_FUNCTIONS(TIGHT_SPOT_OPENAL_POINTER)
#undef TIGHT_SPOT_OPENAL_POINTER
  // False, with the reason in `error` and every function null, where OpenAL cannot be loaded.
  bool loaded = false;
  std::string error;
};

// The table, loaded at the first call.
const OpenAlLibrary& openAl();

}  // namespace platform
