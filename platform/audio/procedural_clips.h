#pragma once

// The small sounds made in code and registered as named audio clips, so scenes name them like
// any other clip; each is synthesised when first played. Adding one is a recipe
// (procedural_clips.cpp, or procedural_car_clips.cpp for the car sounds) and a line in
// registerProceduralClips.

#include <memory>
#include <string_view>

#include "platform/audio/audio_clip.h"

namespace platform {

inline constexpr std::string_view kApplauseClip = "applause";
inline constexpr std::string_view kClickClip = "click";
// A petrol engine running: meant to loop, its pitch raised with the car's speed.
inline constexpr std::string_view kEngineLoopClip = "engine_loop";
// A starter motor cranking until the engine catches and settles.
inline constexpr std::string_view kEngineStartClip = "engine_start";
// One beep and the pause after it, meant to loop while a vehicle backs up.
inline constexpr std::string_view kReverseBeepClip = "reverse_beep";
inline constexpr std::string_view kCrashClip = "crash";
// A short bright fanfare.
inline constexpr std::string_view kVictoryClip = "victory";

inline constexpr float kApplauseSeconds = 3.0f;
inline constexpr float kClickSeconds = 0.05f;
inline constexpr float kEngineLoopSeconds = 1.0f;
// Firing pulses of the engine loop at pitch 1: a four-cylinder at 1,800 rpm.
inline constexpr float kEngineLoopFiringHz = 60.0f;
inline constexpr float kEngineStartSeconds = 1.4f;
inline constexpr float kReverseBeepSeconds = 1.0f;
inline constexpr float kReverseBeepToneSeconds = 0.5f;
inline constexpr float kCrashSeconds = 0.9f;
inline constexpr float kVictorySeconds = 1.6f;

std::shared_ptr<AudioClip> synthesiseApplause();
std::shared_ptr<AudioClip> synthesiseClick();
std::shared_ptr<AudioClip> synthesiseEngineLoop();
std::shared_ptr<AudioClip> synthesiseEngineStart();
std::shared_ptr<AudioClip> synthesiseReverseBeep();
std::shared_ptr<AudioClip> synthesiseCrash();
std::shared_ptr<AudioClip> synthesiseVictory();

// Registers each procedural clip with the AssetLibrary, to be synthesised once when first played.
void registerProceduralClips();

}  // namespace platform
