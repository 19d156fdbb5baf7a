#pragma once

// The listener: one overall volume and one pause switch for every audio source, for the
// game's pause menu. While paused, sources keep their state (a playing source still reports
// playing) but their playback position stands still and nothing is heard.

namespace platform {

class AudioListener {
 public:
  static float volume();
  // 0 (silent) .. 1 (as mixed).
  static void setVolume(float volume);
  static bool paused();
  static void setPaused(bool paused);

  // The clock sources play on: unscaled seconds since the engine started, less the time the
  // listener spent paused. Unscaled, so sounds play on while the game's time scale is 0.
  static double playbackClock();
};

}  // namespace platform
