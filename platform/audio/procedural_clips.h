#pragma once

// The small sounds made in code at start-up and registered as named audio clips, so scenes
// name them like any other clip. Adding one is a recipe in procedural_clips.cpp and a line in
// its table.

#include <memory>
#include <string_view>

#include "platform/audio/audio_clip.h"

namespace platform {

inline constexpr std::string_view kApplauseClip = "applause";
inline constexpr std::string_view kClickClip = "click";

inline constexpr float kApplauseSeconds = 3.0f;
inline constexpr float kClickSeconds = 0.05f;

std::shared_ptr<AudioClip> synthesiseApplause();
std::shared_ptr<AudioClip> synthesiseClick();

// Synthesises each procedural clip once and registers it with the AssetLibrary.
void registerProceduralClips();

}  // namespace platform
