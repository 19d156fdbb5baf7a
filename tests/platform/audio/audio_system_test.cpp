/*
 * Runs the same scripted sounds through a silent and a device-backed AudioSystem and requires
 * identical state from both, then checks the fallback without a device, voice sharing and muting.
 * Tests of the system build an Engine first and the AudioSystem on it, so the system is destroyed
 * before the engine it uses. Sources are changed between frames and voices are counted after a
 * frame has run. The listener's volumes and pause are static, so they reach every source without
 * being passed around, and a new Engine puts the volumes back to full.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/audio/audio_listener.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/procedural_clips.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace platform {
namespace {

// This machine has no sound card; OpenAL Soft's null driver gives the device path a device
// that plays into nothing, so the same code runs as on a player's phone.
const bool kNullDriver = [] { return setenv("ALSOFT_DRIVERS", "null", 1) == 0; }();

// What game code can see of the two sources after one frame. The defaulted comparison has no
// tolerance, so the two runs must agree on the clip times exactly, not nearly.
struct Moment {
  bool enginePlaying;
  float engineTime;
  bool clickPlaying;
  float clickTime;
  bool operator==(const Moment&) const = default;
};

// A few seconds of a level's sounds: an engine loop whose pitch follows the speed, clicks,
// the game's pause and the listener's pause.
std::vector<Moment> playScenario(Engine& engine, AudioSystem& audio, std::vector<int>* sounding) {
  SceneObject& car = engine.createObject("Car");
  AudioSource& engineSound = car.addComponent<AudioSource>();
  engineSound.setClip(AssetLibrary::load<AudioClip>(kApplauseClip));
  engineSound.setLoop(true);
  AudioSource& click = engine.createObject("Button").addComponent<AudioSource>();
  click.setClip(AssetLibrary::load<AudioClip>(kClickClip));

  std::vector<Moment> moments;
  for (int frame = 0; frame < 400; ++frame) {
    if (frame == 5) {
      engineSound.play();
    }
    // The pitch climbs from 0.525 at frame 5 to 1.495 at frame 199 and goes on being set through
    // both pauses, so the clip time has to be added up at a changing rate.
    if (frame >= 5 && frame < 200) {
      engineSound.setPitch(0.5f + frame * 0.005f);
    }
    // Clicks fall at frames 10, 60, 110 and so on to 360. The one at frame 160 is asked for while
    // the listener is paused.
    if (frame % 50 == 10) {
      click.play();
    }
    // Frames 120 to 149 have the game's pause alone; from 150 to 189 the listener is paused as
    // well.
    if (frame == 120) {
      Time::setTimeScale(0);
    }
    if (frame == 150) {
      AudioListener::setPaused(true);
    }
    if (frame == 190) {
      AudioListener::setPaused(false);
      Time::setTimeScale(1);
    }
    if (frame == 300) {
      engineSound.stop();
    }
    // The changes above come before the frame, so entry n of the results shows the state after
    // frame n has dealt with them.
    engine.runFrame();
    moments.push_back(
        {engineSound.isPlaying(), engineSound.time(), click.isPlaying(), click.time()});
    if (sounding) {
      sounding->push_back(audio.soundingVoiceCount());
    }
  }
  return moments;
}

TEST(AudioSystem, SilentTwinKeepsExactlyTheSameStateAndTiming) {
  ASSERT_TRUE(kNullDriver);
  std::vector<Moment> silentRun;
  {
    // The scope ends this engine before the next one is made, so the second run starts from fresh
    // state and not from what the first left behind.
    Engine engine;
    AudioSystem audio(engine, AudioSystem::Output::silent);
    EXPECT_TRUE(audio.silent());
    silentRun = playScenario(engine, audio, nullptr);
  }
  std::vector<Moment> deviceRun;
  std::vector<int> sounding;
  {
    Engine engine;
    AudioSystem audio(engine, AudioSystem::Output::device);
    ASSERT_FALSE(audio.silent()) << "the null driver opens";
    deviceRun = playScenario(engine, audio, &sounding);
  }
  EXPECT_EQ(silentRun, deviceRun);

  // What the device played follows the sources: the engine loop from frame 5, a click now
  // and then, nothing while the listener is paused, the loop gone after its stop.
  EXPECT_EQ(sounding[4], 0);
  EXPECT_EQ(sounding[5], 1);
  EXPECT_EQ(sounding[10], 2);
  // The click began in frame 10. At 1/60 s a frame, 50 ms is three frames, so by frame 15 only the
  // loop is left.
  EXPECT_EQ(sounding[15], 1) << "the 50 ms click is over";
  // The click asked for in this very frame must stay unheard along with the loop.
  EXPECT_EQ(sounding[160], 0) << "listener paused";
  EXPECT_EQ(sounding[200], 1);
  // The loop stopped at frame 300, the click of frame 260 is long over and the next comes at 310.
  EXPECT_EQ(sounding[305], 0);
  EXPECT_TRUE(silentRun[130].enginePlaying) << "the game's pause does not stop sounds";
  // The listener is paused at both frames. Frame 150 already counts, because the pause is set
  // before that frame runs.
  EXPECT_EQ(silentRun[150].engineTime, silentRun[185].engineTime);
}

TEST(AudioSystem, NoDeviceRunsSilentAfterOneLogLine) {
  Engine engine;
  AudioSystem audio(engine, AudioSystem::Output::device, "no such device");
  EXPECT_TRUE(audio.silent());
  int lines = 0;
  for (const LogLine& line : Log::lines()) {
    // The comparison adds 1 for a match and 0 otherwise, so a message repeated on a second attempt
    // to open the device would fail the test.
    lines +=
        line.text == "No sound device could be opened ('no such device'); the game runs silent";
  }
  EXPECT_EQ(lines, 1);
  AudioSource& source = engine.createObject("Speaker").addComponent<AudioSource>();
  source.setClip(AssetLibrary::load<AudioClip>(kClickClip));
  source.play();
  engine.runFrame();
  // Game code that waits for a sound to end must work without a device too, so the source reports
  // playing although no voice sounds.
  EXPECT_TRUE(source.isPlaying());
  EXPECT_EQ(audio.soundingVoiceCount(), 0);
}

TEST(AudioSystem, VoicesAreSharedOutAndGivenBack) {
  Engine engine;
  AudioSystem audio(engine, AudioSystem::Output::device);
  ASSERT_FALSE(audio.silent());
  std::vector<SceneObject*> speakers;
  for (int i = 0; i < 40; ++i) {
    SceneObject& speaker = engine.createObject("Speaker " + std::to_string(i));
    AudioSource& source = speaker.addComponent<AudioSource>();
    source.setClip(AssetLibrary::load<AudioClip>(kApplauseClip));
    source.play();
    speakers.push_back(&speaker);
  }
  engine.runFrame();
  EXPECT_EQ(audio.soundingVoiceCount(), 32);
  EXPECT_TRUE(Log::contains(
      "More sounds at once than the 32 voices of the sound device; the extra ones are not heard"));
  for (int i = 0; i < 20; ++i) {
    // A destroyed object's callbacks run in the next frame, so the voices are counted after it.
    // Eight of the 40 sources had no voice; any of those among the 20 survivors must now get one
    // for the count to reach 20.
    engine.destroy(*speakers[static_cast<std::size_t>(i)]);
  }
  engine.runFrame();
  EXPECT_EQ(audio.soundingVoiceCount(), 20) << "destroyed sources give their voices back";
}

// The player's volumes: a source turned down to nothing, by itself, its group or the overall
// volume, is not heard at all, and comes back at its place in the clip when turned up.
TEST(AudioSystem, ASourceAtVolumeZeroIsSilent) {
  Engine engine;
  AudioSystem audio(engine, AudioSystem::Output::device);
  ASSERT_FALSE(audio.silent());
  // The reference stays good for the whole test because the engine owns the source and its object
  // is not destroyed.
  auto loopOn = [&engine](const char* name, const char* group) -> AudioSource& {
    AudioSource& source = engine.createObject(name).addComponent<AudioSource>();
    source.setClip(AssetLibrary::load<AudioClip>(kApplauseClip));
    source.setLoop(true);
    source.setGroup(group);
    source.play();
    return source;
  };
  AudioSource& engineLoop = loopOn("Engine", "Engine");
  AudioSource& crowd = loopOn("Crowd", "");
  engine.runFrame();
  EXPECT_EQ(audio.soundingVoiceCount(), 2);

  AudioListener::setGroupVolume("Engine", 0);
  engine.runFrame();
  EXPECT_EQ(audio.soundingVoiceCount(), 1) << "the engine group is muted, the rest is not";
  EXPECT_EQ(AudioListener::heardVolume(engineLoop.volume(), engineLoop.group()), 0);
  EXPECT_TRUE(engineLoop.isPlaying()) << "a muted source keeps playing, unheard";

  AudioListener::setVolume(0);
  // Half a second passes with everything muted, which is what carries the loop's clip time past
  // 0.5 for the last check.
  engine.runFor(0.5);
  EXPECT_EQ(audio.soundingVoiceCount(), 0) << "the overall volume at 0 silences everything";

  AudioListener::setVolume(1);
  AudioListener::setGroupVolume("Engine", 0.5f);
  crowd.setVolume(0);
  engine.runFrame();
  EXPECT_EQ(audio.soundingVoiceCount(), 1) << "a source's own volume at 0 is silent too";
  EXPECT_FLOAT_EQ(AudioListener::heardVolume(engineLoop.volume(), "Engine"), 0.5f);
  EXPECT_GT(engineLoop.time(), 0.5f) << "it went on in its clip while muted";
}

TEST(AudioListener, GroupVolumesAreKeptInRangeAndStartFullInAFreshEngine) {
  {
    Engine engine;
    AudioListener::setGroupVolume("Engine", 3);
    EXPECT_EQ(AudioListener::groupVolume("Engine"), 1);
    AudioListener::setGroupVolume("Engine", -1);
    EXPECT_EQ(AudioListener::groupVolume("Engine"), 0);
    // NaN compares false with both bounds, so plain clamping would let it through and spoil every
    // product it enters. It has to come out as full volume.
    AudioListener::setGroupVolume("Engine", std::nanf(""));
    EXPECT_EQ(AudioListener::groupVolume("Engine"), 1);
    AudioListener::setGroupVolume("Engine", 0.25f);
    AudioListener::setVolume(0.5f);
    // The three volumes multiply: 0.8 for the source, 0.25 for the group and 0.5 overall give 0.1.
    // A group never set counts as 1, so the next line gets 0.8 x 0.5 = 0.4.
    EXPECT_FLOAT_EQ(AudioListener::heardVolume(0.8f, "Engine"), 0.1f);
    EXPECT_FLOAT_EQ(AudioListener::heardVolume(0.8f, "Horn"), 0.4f) << "a group never set";
  }
  Engine fresh;
  EXPECT_EQ(AudioListener::groupVolume("Engine"), 1);
  EXPECT_EQ(AudioListener::volume(), 1);
}

}  // namespace
}  // namespace platform
