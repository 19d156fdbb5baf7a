#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/audio/procedural_clips.h"
#include "platform/audio/synth.h"
#include "platform/core/engine.h"

namespace platform {
namespace {

float rms(const std::vector<float>& samples) {
  double sum = 0;
  for (float s : samples) {
    sum += static_cast<double>(s) * s;
  }
  return static_cast<float>(std::sqrt(sum / static_cast<double>(samples.size())));
}

float largestStep(const std::vector<float>& samples) {
  float largest = 0;
  for (std::size_t i = 1; i < samples.size(); ++i) {
    largest = std::max(largest, std::fabs(samples[i] - samples[i - 1]));
  }
  return largest;
}

struct ClipCase {
  std::string_view name;
  float seconds;
};

class ProceduralClip : public ::testing::TestWithParam<ClipCase> {
 protected:
  ProceduralClip() { registerAudioAssets(); }
  Engine engine;
};

TEST_P(ProceduralClip, IsRegisteredAudibleOfItsLengthAndLoopsWithoutAClick) {
  auto clip = AssetLibrary::load<AudioClip>(GetParam().name);
  ASSERT_TRUE(clip);
  EXPECT_EQ(clip->name(), GetParam().name);
  EXPECT_EQ(clip->channels(), 1);
  EXPECT_NEAR(clip->length(), GetParam().seconds, 1.0f / clip->sampleRate());
  const std::vector<float>& samples = clip->samples();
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

INSTANTIATE_TEST_SUITE_P(Clips, ProceduralClip,
                         ::testing::Values(ClipCase{kApplauseClip, kApplauseSeconds},
                                           ClipCase{kClickClip, kClickSeconds}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ProceduralClips, SameSamplesEveryTime) {
  EXPECT_EQ(synthesiseApplause()->samples(), synthesiseApplause()->samples());
  EXPECT_EQ(synthesiseClick()->samples(), synthesiseClick()->samples());
}

TEST(Synth, SeamlessLoopJoinsItsEndToItsStart) {
  // 44.25 cycles in 0.1 s: looped as it is, it jumps from the top of a wave to its middle.
  std::vector<float> tone =
      synth::render(0.1f, synth::kSampleRate, [](float t) { return synth::sine(442.5f * t); });
  float ordinaryStep = largestStep(tone);
  ASSERT_GT(std::fabs(tone.back() - tone.front()), 4 * ordinaryStep);
  synth::makeSeamlessLoop(tone, 441);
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
