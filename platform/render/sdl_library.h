#pragma once

// Inside the platform only: SDL's functions, reached through a table that is filled the first
// time the window or the window's input asks for it. A headless run so never loads SDL, nor the
// dozens of libraries SDL itself needs for sound servers, window systems and sensors: loading
// those was a third of such a run's start. The browser build links SDL in and fills the table
// with its functions directly.

#include <SDL2/SDL.h>

#include <string>

namespace platform {

// Every SDL function the platform calls, by its name without the "SDL_" prefix.
#define TIGHT_SPOT_SDL_FUNCTIONS(FUNCTION) \
  FUNCTION(CreateWindow)                   \
  FUNCTION(Delay)                          \
  FUNCTION(DestroyWindow)                  \
  FUNCTION(DisableScreenSaver)             \
  FUNCTION(EnableScreenSaver)              \
  FUNCTION(GL_CreateContext)               \
  FUNCTION(GL_DeleteContext)               \
  FUNCTION(GL_GetAttribute)                \
  FUNCTION(GL_GetCurrentWindow)            \
  FUNCTION(GL_GetDrawableSize)             \
  FUNCTION(GL_MakeCurrent)                 \
  FUNCTION(GL_ResetAttributes)             \
  FUNCTION(GL_SetAttribute)                \
  FUNCTION(GL_SetSwapInterval)             \
  FUNCTION(GL_SwapWindow)                  \
  FUNCTION(GetCurrentVideoDriver)          \
  FUNCTION(GetDesktopDisplayMode)          \
  FUNCTION(GetError)                       \
  FUNCTION(GetPerformanceCounter)          \
  FUNCTION(GetPerformanceFrequency)        \
  FUNCTION(GetWindowFromID)                \
  FUNCTION(GetWindowID)                    \
  FUNCTION(GetWindowSize)                  \
  FUNCTION(HapticClose)                    \
  FUNCTION(HapticOpen)                     \
  FUNCTION(HapticRumbleInit)               \
  FUNCTION(HapticRumblePlay)               \
  FUNCTION(HapticRumbleSupported)          \
  FUNCTION(InitSubSystem)                  \
  FUNCTION(NumHaptics)                     \
  FUNCTION(NumSensors)                     \
  FUNCTION(PollEvent)                      \
  FUNCTION(QuitSubSystem)                  \
  FUNCTION(SensorClose)                    \
  FUNCTION(SensorGetDeviceType)            \
  FUNCTION(SensorGetInstanceID)            \
  FUNCTION(SensorOpen)                     \
  FUNCTION(SetWindowFullscreen)

struct SdlLibrary {
#define TIGHT_SPOT_SDL_POINTER(name) decltype(&SDL_##name) name = nullptr;
  TIGHT_SPOT_SDL_FUNCTIONS(TIGHT_SPOT_SDL_POINTER)
#undef TIGHT_SPOT_SDL_POINTER
  // False, with the reason in `error` and every function null, where SDL cannot be loaded.
  bool loaded = false;
  std::string error;
};

// The table, loaded at the first call.
const SdlLibrary& sdl();

}  // namespace platform
