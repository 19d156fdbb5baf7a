/*
 * Measures synthesised clips as plain sample buffers: length, loudness, peak, repeatability and
 * the jump from the last sample back to the first, which a loop would turn into a click. Clips are
 * obtained by name from the asset library, after registerAudioAssets, or straight from their
 * synthesise functions, and the parameterised suite demands equal samples from both ways. The
 * synth helpers are tested at the end, on a bare tone and at chosen points of the envelopes.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/audio/procedural_clips.h"
#include "platform/audio/synth.h"
#include "platform/core/engine.h"

namespace platform {
namespace {

// The squares are summed in double so that many small terms are not lost to rounding. The buffer
// must not be empty: 0/0 gives NaN, which fails every comparison made with it.
float rms(const std::vector<float>& samples) {
  double sum = 0;
  for (float s : samples) {
    sum += static_cast<double>(s) * s;
  }
  return static_cast<float>(std::sqrt(sum / static_cast<double>(samples.size())));
}

// Covers neighbours inside the buffer only. The step from the last sample to the first is left out
// so that callers can compare it with this result. Fewer than two samples give 0.
float largestStep(const std::vector<float>& samples) {
  float largest = 0;
  for (std::size_t i = 1; i < samples.size(); ++i) {
    largest = std::max(largest, std::fabs(samples[i] - samples[i - 1]));
  }
  return largest;
}

// The function pointer makes a second clip independently of the asset library, to compare with the
// one loaded by name.
struct ClipCase {
  std::string_view name;
  float seconds;
  std::shared_ptr<AudioClip> (*synthesise)();
};

class ProceduralClip : public ::testing::TestWithParam<ClipCase> {
 protected:
  // Members are built before the constructor's body, so the engine already exists when the assets
  // are registered. Other tests here register first, and both orders have to work.
  ProceduralClip() { registerAudioAssets(); }
  Engine engine;
};

TEST_P(ProceduralClip, IsRegisteredAudibleOfItsLengthAndLoopsWithoutAClick) {
  auto clip = AssetLibrary::load<AudioClip>(GetParam().name);
  ASSERT_TRUE(clip);
  EXPECT_EQ(clip->name(), GetParam().name);
  EXPECT_EQ(clip->channels(), 1);
  // The length is a whole number of samples, so it may differ from the wanted seconds by up to one
  // sample's duration.
  EXPECT_NEAR(clip->length(), GetParam().seconds, 1.0f / clip->sampleRate());
  const std::vector<float>& samples = clip->samples();
  EXPECT_EQ(samples, GetParam().synthesise()->samples()) << "made when played, as made at once";
  EXPECT_GT(rms(samples), 0.02f) << "audible";
  float peak = 0;
  for (float s : samples) {
    peak = std::max(peak, std::fabs(s));
  }
  EXPECT_LE(peak, 1.0f);
  float seam = std::fabs(samples.back() - samples.front());
  EXPECT_LT(seam, 0.01f) << "the jump from the last sample back to the first";
  EXPECT_LT(std::fabs(samples.front()), 0.01f) << "starts from silence: no click when played";
}

// The last argument turns the clip's name into the test's name. GoogleTest accepts only letters,
// digits and underscores there and needs each name to be unique, which binds the names of clips
// added here. The engine loop has its own test below, with a seam limit taken from its own steps.
INSTANTIATE_TEST_SUITE_P(
    Clips, ProceduralClip,
    ::testing::Values(ClipCase{kApplauseClip, kApplauseSeconds, &synthesiseApplause},
                      ClipCase{kClickClip, kClickSeconds, &synthesiseClick},
                      ClipCase{kEngineStartClip, kEngineStartSeconds, &synthesiseEngineStart},
                      ClipCase{kReverseBeepClip, kReverseBeepSeconds, &synthesiseReverseBeep},
                      ClipCase{kCrashClip, kCrashSeconds, &synthesiseCrash},
                      ClipCase{kVictoryClip, kVictorySeconds, &synthesiseVictory}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ProceduralClips, AreSynthesisedOnlyWhenTheirSamplesAreWanted) {
  registerAudioAssets();
  Engine engine;
  auto clip = AssetLibrary::load<AudioClip>(kCrashClip);
  ASSERT_TRUE(clip);
  // The order of these checks matters: the length is asked for while no samples exist, and the
  // call to samples() further down is what makes them.
  EXPECT_FALSE(clip->samplesMade());
  EXPECT_NEAR(clip->length(), kCrashSeconds, 1.0f / clip->sampleRate()) << "known before";
  EXPECT_EQ(clip->samples().size(), clip->frameCount());
  EXPECT_TRUE(clip->samplesMade());
}

TEST(ProceduralClips, SameSamplesEveryTime) {
  // Each call makes a new clip, so random state carried over from one call to the next would show
  // up as a difference.
  EXPECT_EQ(synthesiseApplause()->samples(), synthesiseApplause()->samples());
  EXPECT_EQ(synthesiseClick()->samples(), synthesiseClick()->samples());
  EXPECT_EQ(synthesiseEngineLoop()->samples(), synthesiseEngineLoop()->samples());
  EXPECT_EQ(synthesiseEngineStart()->samples(), synthesiseEngineStart()->samples());
  EXPECT_EQ(synthesiseCrash()->samples(), synthesiseCrash()->samples());
}

// The engine loop plays without pause: it is never silent, and wrapping from its end to its
// start is no bigger a step than the sound takes anywhere inside.
TEST(ProceduralClips, EngineLoopRunsRoundWithoutASeam) {
  registerAudioAssets();
  Engine engine;
  auto clip = AssetLibrary::load<AudioClip>(kEngineLoopClip);
  ASSERT_TRUE(clip);
  const std::vector<float>& samples = clip->samples();
  EXPECT_NEAR(clip->length(), kEngineLoopSeconds, 1.0f / clip->sampleRate());
  EXPECT_GT(rms(samples), 0.05f);
  // The sound's own steepest step is the yardstick, since a fixed limit would not suit a clip that
  // is loud at its ends.
  float inside = largestStep(samples);
  EXPECT_LE(std::fabs(samples.back() - samples.front()), inside);
  // Each tenth of the loop carries its share of the sound: no gap a driver would hear as a
  // stutter on every turn of the loop.
  std::size_t tenth = samples.size() / 10;
  // Integer division may leave up to nine samples at the end outside the last tenth; they are not
  // measured here.
  for (std::size_t i = 0; i < 10; ++i) {
    std::vector<float> part(samples.begin() + static_cast<long>(i * tenth),
                            samples.begin() + static_cast<long>((i + 1) * tenth));
    EXPECT_GT(rms(part), 0.5f * rms(samples)) << "tenth " << i;
  }
}

// The beep sounds for its first half and is silent for the rest, so looping it beeps once a
// second.
TEST(ProceduralClips, ReverseBeepIsToneThenSilence) {
  auto clip = synthesiseReverseBeep();
  const std::vector<float>& samples = clip->samples();
  auto toneEnd = static_cast<std::size_t>(kReverseBeepToneSeconds * clip->sampleRate());
  std::vector<float> tone(samples.begin(), samples.begin() + static_cast<long>(toneEnd));
  std::vector<float> pause(samples.begin() + static_cast<long>(toneEnd), samples.end());
  EXPECT_GT(rms(tone), 0.2f);
  // Compared with exactly zero: the pause must hold true silence, not a faint rest of the tone.
  EXPECT_EQ(rms(pause), 0.0f);
}

TEST(Synth, SeamlessLoopJoinsItsEndToItsStart) {
  // 44.25 cycles in 0.1 s: looped as it is, it jumps from the top of a wave to its middle.
  std::vector<float> tone =
      synth::render(0.1f, synth::kSampleRate, [](float t) { return synth::sine(442.5f * t); });
  float ordinaryStep = largestStep(tone);
  // Shows first that the raw tone really has a bad seam; otherwise the checks after the call could
  // pass without it doing anything.
  ASSERT_GT(std::fabs(tone.back() - tone.front()), 4 * ordinaryStep);
  synth::makeSeamlessLoop(tone, 441);
  // The crossfade uses up its own length: 4410 samples less 441 leave 3969.
  EXPECT_EQ(tone.size(), 4410u - 441u);
  EXPECT_LE(std::fabs(tone.back() - tone.front()), ordinaryStep * 1.1f);
  EXPECT_LE(largestStep(tone), ordinaryStep * 1.1f) << "the crossfade adds no jump inside";
}

TEST(Synth, EnvelopesStartAndEndWhereTheySay) {
  EXPECT_EQ(synth::fadeEdges(0, 1, 0.1f), 0.0f);
  EXPECT_NEAR(synth::fadeEdges(0.05f, 1, 0.1f), 0.5f, 1e-5f);
  EXPECT_EQ(synth::fadeEdges(0.5f, 1, 0.1f), 1.0f);
  EXPECT_EQ(synth::fadeEdges(1, 1, 0.1f), 0.0f);
  EXPECT_NEAR(synth::attackDecay(0.01f, 0.01f, 0.1f), 1.0f, 1e-5f);
  EXPECT_NEAR(synth::attackDecay(0.11f, 0.01f, 0.1f), std::exp(-1.0f), 1e-5f);
}

}  // namespace
}  // namespace platform
