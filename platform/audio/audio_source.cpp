/*
 * Works out playback from clock readings instead of advancing it each frame. position_ is the
 * place reached at markedAt_, and position() adds the clock time since then, times the pitch. Code
 * that changes how a source moves therefore stores the place reached and takes a new mark. Nothing
 * signals the end of a clip: it is noticed when asked for, and settle turns it into a stop before
 * other changes are made.
 */
#include "platform/audio/audio_source.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/audio/audio_listener.h"
#include "platform/audio/audio_system.h"
#include "platform/core/fields.h"
#include "platform/core/log.h"
#include "platform/core/quoted_text.h"
#include "platform/core/scene_object.h"

namespace platform {

AudioSource::AudioSource() {
  updatable_ = false;  // no frame callbacks: the state is worked out when asked
  registerAudioAssets();
  // The system is given a bare pointer, so the destructor has to report this source gone.
  AudioSystem::sources().push_back(this);
}

AudioSource::~AudioSource() {
  AudioSystem::sourceGone(*this);
}

void AudioSource::describeFields(FieldVisitor& fields) {
  fields("clip", clip_);
  fields("volume", volume_);
  fields("group", group_);
  fields("pitch", pitch_);
  fields("loop", loop_);
  fields("playOnAwake", playOnAwake_);
}

double AudioSource::position() const {
  if (!playing_ || paused_) {
    return position_;
  }
  // Clamped here too, because describeFields exposes pitch_ directly, past setPitch. From position
  // 1 marked at 10, pitch 2 gives 5 when the clock reads 12.
  float pitch = std::clamp(pitch_, 0.0f, kMaxPitch);
  return position_ + (AudioListener::playbackClock() - markedAt_) * pitch;
}

bool AudioSource::playedToTheEnd() const {
  return playing_ && !loop_ && (!clip_ || position() >= clip_->length());
}

// Without this, a 2 s clip started 5 s ago would come back to life at 1 s on setLoop(true).
void AudioSource::settle() {
  if (playedToTheEnd()) {
    playing_ = false;
    paused_ = false;
    position_ = 0;
  }
}

void AudioSource::restartFrom(double position) {
  position_ = position;
  markedAt_ = AudioListener::playbackClock();
  // Restarting a playing source leaves playing_ as it was; this count is what shows the restart.
  ++starts_;
}

void AudioSource::setClip(std::shared_ptr<AudioClip> clip) {
  // Stops first, so the old position is not measured against the new clip's length.
  stop();
  clip_ = std::move(clip);
}

void AudioSource::play() {
  if (!clip_) {
    Log::warning("Audio source on '" + quotedForLine(sceneObject().name()) +
                 "' has no clip to play");
    return;
  }
  // Another component of the same object may play it while the object is being activated,
  // before this source's own enable notification.
  if (!enabled() || !sceneObject().activeInHierarchy()) {
    Log::warning("Audio source on '" + quotedForLine(sceneObject().name()) +
                 "' is disabled and cannot play");
    return;
  }
  playing_ = true;
  paused_ = false;
  restartFrom(0);
}

void AudioSource::stop() {
  playing_ = false;
  paused_ = false;
  position_ = 0;
}

void AudioSource::pause() {
  settle();
  if (playing_ && !paused_) {
    // Read before paused_ is set, since position() then returns position_ without the time since
    // the mark.
    position_ = position();
    paused_ = true;
  }
}

void AudioSource::unPause() {
  settle();
  if (playing_ && paused_) {
    // A new mark leaves the time spent paused out of the position.
    markedAt_ = AudioListener::playbackClock();
    paused_ = false;
  }
}

bool AudioSource::isPlaying() const {
  return playing_ && !paused_ && !playedToTheEnd();
}

void AudioSource::setPitch(float pitch) {
  settle();
  // What has played so far was played at the old pitch.
  position_ = position();
  markedAt_ = AudioListener::playbackClock();
  pitch_ = std::clamp(pitch, 0.0f, kMaxPitch);
}

void AudioSource::setVolume(float volume) {
  volume_ = std::clamp(volume, 0.0f, 1.0f);
}

void AudioSource::setLoop(bool loop) {
  settle();
  // A 2 s loop that has run 5 s is at 1 s and plays one more second; left at 5 it would count as
  // ended at once. time() must run while loop_ is still true, or it would not wrap.
  if (playing_ && loop_ && !loop) {
    // A loop that stops looping goes on from where it is within the clip.
    position_ = time();
    markedAt_ = AudioListener::playbackClock();
  }
  loop_ = loop;
}

float AudioSource::time() const {
  if (!playing_ || playedToTheEnd()) {
    return 0;
  }
  double at = position();
  float length = clip_->length();
  // fmod by a zero length would give NaN.
  if (loop_ && length > 0) {
    at = std::fmod(at, static_cast<double>(length));
  }
  return static_cast<float>(std::min(at, static_cast<double>(length)));
}

void AudioSource::setTime(float seconds) {
  settle();
  if (!playing_) {
    return;
  }
  double clamped =
      std::clamp(static_cast<double>(seconds), 0.0, static_cast<double>(clip_->length()));
  // No new mark is needed while paused, as unPause takes one.
  if (paused_) {
    position_ = clamped;
    ++starts_;
  } else {
    restartFrom(clamped);
  }
}

void AudioSource::onEnable() {
  if (playOnAwake_ && clip_) {
    play();
  }
}

// The position is lost, so enabling again either plays from the start, with playOnAwake_, or stays
// silent.
void AudioSource::onDisable() {
  stop();
}

}  // namespace platform
