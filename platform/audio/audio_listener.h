#pragma once

// The listener: one overall volume and one pause switch for every audio source, for the
// game's pause menu, and a volume for each named group of sources (audio_source.h), for a
// player's settings. While paused, sources keep their state (a playing source still reports
// playing) but their playback position stands still and nothing is heard. A source whose
// volume comes to 0 (its own, its group's or the overall one) is not given a voice at all.
//
// A fresh engine starts at full volume everywhere.

#include <string_view>

namespace platform {

class AudioListener {
 public:
  static float volume();
  // 0 (silent) .. 1 (as mixed).
  static void setVolume(float volume);
  // 1 for a group never set; the source's own volume is multiplied by it.
  static float groupVolume(std::string_view group);
  // 0 (silent) .. 1 (as mixed).
  static void setGroupVolume(std::string_view group, float volume);
  // What the source is heard at: its own volume times its group's times the overall volume.
  static float heardVolume(float sourceVolume, std::string_view group);
  static bool paused();
  static void setPaused(bool paused);

  // The clock sources play on: unscaled seconds since the engine started, less the time the
  // listener spent paused. Unscaled, so sounds play on while the game's time scale is 0.
  static double playbackClock();
};

}  // namespace platform
