#pragma once

// Audio sources: play a clip, with pitch, volume and looping. A source's state is its own and
// does not depend on any output: it plays on the listener's playback clock (unscaled time,
// standing still while the listener is paused) at its pitch, so a clip of 2 s at pitch 2 stops
// playing 1 s after it started, on a sound card and in a silent headless run alike. The
// AudioSystem makes the sound of whatever the sources say is playing.
//
// Pitch runs from 0 (stands still) to kMaxPitch; sounds are not placed in space. A source may
// belong to a named group (scene files set "group"), whose volume the listener sets for all
// its sources at once (audio_listener.h).

#include <memory>
#include <string>

#include "platform/audio/audio_clip.h"
#include "platform/core/component.h"

namespace platform {

class AudioSource final : public Component {
 public:
  static constexpr float kMaxPitch = 3.0f;

  AudioSource();
  ~AudioSource() override;

  const std::shared_ptr<AudioClip>& clip() const { return clip_; }
  // A new clip stops the source.
  void setClip(std::shared_ptr<AudioClip> clip);

  // Plays the clip from its start, also when it is already playing. Needs a clip and an
  // enabled source on an active object; otherwise a warning and nothing.
  void play();
  void stop();
  // Holds the position; unPause goes on from it.
  void pause();
  void unPause();
  // True from play until stop, or until a clip that does not loop has played to its end;
  // false while paused.
  bool isPlaying() const;

  float pitch() const { return pitch_; }
  void setPitch(float pitch);
  float volume() const { return volume_; }
  void setVolume(float volume);
  const std::string& group() const { return group_; }
  void setGroup(std::string group) { group_ = std::move(group); }
  bool loop() const { return loop_; }
  void setLoop(bool loop);
  // Plays each time the source is enabled. Off unless a scene turns it on.
  bool playOnAwake() const { return playOnAwake_; }
  void setPlayOnAwake(bool playOnAwake) { playOnAwake_ = playOnAwake; }

  // Seconds into the clip at normal pitch; 0 when not playing. Setting it moves a playing or
  // paused source there.
  float time() const;
  void setTime(float seconds);

  void describeFields(FieldVisitor& fields) override;

 protected:
  void onEnable() override;
  void onDisable() override;

 private:
  friend class AudioSystem;

  // Seconds of the clip played so far, not wrapped for loops.
  double position() const;
  bool playedToTheEnd() const;
  // Turns a source that has played to its end into a stopped one.
  void settle();
  void restartFrom(double position);

  std::shared_ptr<AudioClip> clip_;
  float volume_ = 1;
  std::string group_;
  float pitch_ = 1;
  bool loop_ = false;
  bool playOnAwake_ = false;

  bool playing_ = false;
  bool paused_ = false;
  double position_ = 0;  // at markedAt_ on the playback clock
  double markedAt_ = 0;
  // Counts plays and seeks, so the output knows when to start its voice afresh.
  unsigned starts_ = 0;
  // The output's voice while this source is heard, and the start it is playing.
  int voice_ = -1;
  unsigned voiceStart_ = 0;
};

}  // namespace platform
