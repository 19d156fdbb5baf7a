/*
 * Checks the state an audio source keeps about its playback: whether it plays, where it is in the
 * clip, and what ends it. Each engine frame moves the position on by real time multiplied by the
 * pitch, until the clip's end stops the source or a loop wraps it. The game's time scale has no
 * part in this, but the paused listener holds every source in place. Most tests run up to the
 * frame before an expected end, then one more.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/audio/audio_listener.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace platform {
namespace {

constexpr int kRate = 1000;

std::shared_ptr<AudioClip> clipOfSeconds(float seconds) {
  // The samples are all zero, since only their number matters: 1000 of them at 1000 a second last
  // one second.
  return std::make_shared<AudioClip>(1, kRate,
                                     std::vector<float>(static_cast<std::size_t>(seconds * kRate)));
}

// The sources' state needs no audio system: these run without one.
class AudioSourceTest : public ::testing::Test {
 protected:
  AudioSourceTest()
      : speaker(engine.createObject("Speaker")), source(speaker.addComponent<AudioSource>()) {
    source.setClip(clipOfSeconds(1.0f));
  }
  Engine engine;
  SceneObject& speaker;
  AudioSource& source;
};

struct PlayCase {
  const char* label;
  float pitch;
  bool loop;
  int lastPlayingFrame;  // at 60 frames a second; -1: still playing after ten seconds
};

// Takes the parameter through the interface alone, because the fixture is already a Test and a
// second Test base would clash with it.
class SourceLength : public AudioSourceTest, public ::testing::WithParamInterface<PlayCase> {};

TEST_P(SourceLength, PlaysUntilTheClipLengthOverPitchHasPassed) {
  const PlayCase& c = GetParam();
  source.setPitch(c.pitch);
  source.setLoop(c.loop);
  // Lets the engine's clock move on first, so that a position counted from the engine's start
  // instead of from play() would show.
  engine.runFrames(7);
  source.play();
  EXPECT_TRUE(source.isPlaying());
  int lastPlaying = 0;
  for (int frame = 1; frame <= 600; ++frame) {
    engine.runFrame();
    if (source.isPlaying()) {
      // Keeps the last frame seen playing. One second is 60 frames and the source stops on the
      // 60th, so 59 is the last; pitch 2 gives 29 and pitch 0.5 gives 119. At pitch 0 the position
      // never moves, so the end is never reached.
      lastPlaying = frame;
    }
  }
  EXPECT_EQ(lastPlaying, c.lastPlayingFrame < 0 ? 600 : c.lastPlayingFrame);
}

INSTANTIATE_TEST_SUITE_P(Pitches, SourceLength,
                         ::testing::Values(PlayCase{"normal", 1.0f, false, 59},
                                           PlayCase{"double", 2.0f, false, 29},
                                           PlayCase{"half", 0.5f, false, 119},
                                           PlayCase{"looping", 1.0f, true, -1},
                                           PlayCase{"standing_still", 0.0f, false, -1}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(AudioSourceTest, PitchChangedMidwayChangesWhatIsLeft) {
  source.play();
  engine.runFrames(30);  // half the clip at pitch 1
  source.setPitch(0.5f);
  // Half a second of clip at half pitch takes 60 frames, so after 59 it still plays, at about
  // 0.992 s. The next frame ends it and sets the time back to 0.
  engine.runFrames(59);
  EXPECT_TRUE(source.isPlaying());
  EXPECT_NEAR(source.time(), 0.5f + 59 * kHeadlessFrameSeconds * 0.5f, 1e-4f);
  engine.runFrame();
  EXPECT_FALSE(source.isPlaying()) << "the other half took a second at half pitch";
  EXPECT_EQ(source.time(), 0.0f);
}

TEST_F(AudioSourceTest, LoopWrapsItsTimeAndStopsOnlyWhenStopped) {
  source.setLoop(true);
  source.play();
  // 150 frames are 2.5 s: two full rounds and half of the third, which leaves 30 frames once
  // looping is switched off.
  engine.runFrames(150);
  EXPECT_TRUE(source.isPlaying());
  EXPECT_NEAR(source.time(), 0.5f, 1e-4f);
  source.setLoop(false);
  engine.runFrames(29);
  EXPECT_TRUE(source.isPlaying()) << "a loop that stops looping plays out the clip it is in";
  engine.runFrame();
  EXPECT_FALSE(source.isPlaying());
}

TEST_F(AudioSourceTest, StopPausePlayAgain) {
  source.play();
  engine.runFrames(30);
  source.pause();
  EXPECT_FALSE(source.isPlaying());
  // Longer than the clip itself, so a pause that let time run on would have reached the end.
  engine.runFrames(100);
  source.unPause();
  EXPECT_TRUE(source.isPlaying());
  EXPECT_NEAR(source.time(), 0.5f, 1e-4f) << "paused time does not count";
  source.stop();
  EXPECT_FALSE(source.isPlaying());
  EXPECT_EQ(source.time(), 0.0f);
  source.play();
  engine.runFrames(30);
  source.play();
  EXPECT_EQ(source.time(), 0.0f) << "play starts from the beginning";
  source.setTime(0.9f);
  // The 0.1 s left are six frames. Five are still inside, and the two that follow pass the end
  // with one frame to spare for rounding.
  engine.runFrames(5);
  EXPECT_TRUE(source.isPlaying());
  engine.runFrames(2);
  EXPECT_FALSE(source.isPlaying()) << "0.1 s was left after the seek";
}

TEST_F(AudioSourceTest, PlaysInRealTimeAndStandsStillWhileTheListenerIsPaused) {
  source.play();
  engine.time().timeScale = 0;
  engine.runFrames(30);
  EXPECT_NEAR(source.time(), 0.5f, 1e-4f) << "the game's pause does not hold sounds";
  // The listener's pause is shared by all sources. It holds the position but not the playing
  // state, so isPlaying() stays true; it is lifted again below to let the second half play out.
  AudioListener::setPaused(true);
  engine.runFrames(120);
  EXPECT_TRUE(source.isPlaying());
  EXPECT_NEAR(source.time(), 0.5f, 1e-4f);
  AudioListener::setPaused(false);
  engine.runFrames(29);
  EXPECT_TRUE(source.isPlaying());
  engine.runFrame();
  EXPECT_FALSE(source.isPlaying());
}

TEST_F(AudioSourceTest, NeedsAClipAndAnEnabledSource) {
  source.setClip(nullptr);
  source.play();
  EXPECT_FALSE(source.isPlaying());
  EXPECT_TRUE(Log::contains("Audio source on 'Speaker' has no clip to play"));

  source.setClip(clipOfSeconds(1.0f));
  source.play();
  // Disabling ends the playback, and play() on a disabled source does nothing but log, so the
  // source has to be enabled and then started anew.
  source.setEnabled(false);
  EXPECT_FALSE(source.isPlaying()) << "disabling stops it";
  source.play();
  EXPECT_FALSE(source.isPlaying());
  EXPECT_TRUE(Log::contains("Audio source on 'Speaker' is disabled and cannot play"));

  source.setEnabled(true);
  source.play();
  source.setClip(clipOfSeconds(2.0f));
  EXPECT_FALSE(source.isPlaying()) << "a new clip stops the old one";
}

TEST_F(AudioSourceTest, PlayOnAwakePlaysWhenEnabled) {
  SceneObject& other = engine.createObject("Jingle");
  // Inactive while it is set up, so that the clip and the flag are in place before the source is
  // enabled. Activating the object then starts it at once, without a frame.
  other.setActive(false);
  AudioSource& jingle = other.addComponent<AudioSource>();
  jingle.setClip(clipOfSeconds(1.0f));
  jingle.setPlayOnAwake(true);
  EXPECT_FALSE(jingle.isPlaying());
  other.setActive(true);
  EXPECT_TRUE(jingle.isPlaying());
  EXPECT_FALSE(source.isPlaying()) << "off unless asked for";
}

TEST_F(AudioSourceTest, ValuesStayInRange) {
  // Values out of range are moved to the nearest limit, not refused: a negative pitch becomes 0,
  // which stands still instead of playing backwards.
  source.setPitch(10.0f);
  EXPECT_EQ(source.pitch(), AudioSource::kMaxPitch);
  source.setPitch(-1.0f);
  EXPECT_EQ(source.pitch(), 0.0f);
  source.setVolume(1.5f);
  EXPECT_EQ(source.volume(), 1.0f);
  AudioListener::setVolume(-2.0f);
  EXPECT_EQ(AudioListener::volume(), 0.0f);
}

}  // namespace
}  // namespace platform
