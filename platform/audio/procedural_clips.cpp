/*
 * Synthesises the applause and the click, and registers them together with the car sounds as clips
 * in the asset library. Both recipes take the same path: render samples from seeded noise and
 * oscillators, shape them with envelopes, scale them to a peak and wrap them in a named mono clip.
 * Registering runs no recipe; it stores a clip that knows its length and holds a callback, which
 * runs the recipe and passes on its samples.
 */
#include "platform/audio/procedural_clips.h"

#include <cmath>
#include <string>
#include <vector>

#include "platform/audio/synth.h"

namespace platform {
namespace {

using synth::kSampleRate;

// Applause: a crowd of clappers, each clapping at its own steady rate with a little jitter,
// swelling in and dying away. One clap is a burst of band-limited noise.
constexpr int kClappers = 14;
constexpr float kClapSeconds = 0.03f;
constexpr float kClapAttackSeconds = 0.0003f;
constexpr float kClapDecaySeconds = 0.006f;
// Hands sound from a low thud cut away below this up to a brightness that differs per clapper.
constexpr float kClapLowCutHz = 600.0f;
constexpr float kDullestClapHz = 900.0f;
constexpr float kBrightestClapHz = 2200.0f;
constexpr float kQuietestClapper = 0.4f;
constexpr float kLoudestClapper = 1.0f;
constexpr float kShortestClapPeriod = 0.17f;
constexpr float kLongestClapPeriod = 0.29f;
constexpr float kClapJitterSeconds = 0.015f;
constexpr float kApplauseSwellSeconds = 0.25f;
constexpr float kApplauseDieAwaySeconds = 1.1f;
// The hiss of a crowd under the claps.
constexpr float kCrowdBedGain = 0.06f;
constexpr float kCrowdBedToneHz = 3000.0f;
constexpr float kApplausePeak = 0.7f;
constexpr std::uint32_t kApplauseSeed = 0x5eed01u;

// Click: a short bright tick, two partials and a breath of noise, over in a few milliseconds.
constexpr float kClickPitchHz = 1800.0f;
constexpr float kClickOvertoneGain = 0.4f;
constexpr float kClickNoiseGain = 0.5f;
constexpr float kClickAttackSeconds = 0.0005f;
constexpr float kClickDecaySeconds = 0.004f;
constexpr float kClickNoiseDecaySeconds = 0.001f;
constexpr float kClickEdgeFadeSeconds = 0.004f;
constexpr float kClickPeak = 0.6f;
constexpr std::uint32_t kClickSeed = 0xc11c4u;

// The filters are new for each burst, so no clap starts with the tail of the one before. The noise
// is shared by reference and moves on, so successive claps differ.
std::vector<float> clapBurst(synth::Noise& noise, float brightnessHz) {
  synth::HighPass lowCut(kClapLowCutHz, kSampleRate);
  synth::LowPass highCut(brightnessHz, kSampleRate);
  return synth::render(kClapSeconds, kSampleRate, [&](float t) {
    return highCut.process(lowCut.process(noise.next())) *
           synth::attackDecay(t, kClapAttackSeconds, kClapDecaySeconds);
  });
}

float applauseEnvelope(float t) {
  if (t < kApplauseSwellSeconds) {
    // Given twice the swell as its length, fadeEdges is still on its rising half here: at 0.125 s
    // the gain is 0.5, and it reaches 1 at 0.25 s, where the steady part takes over.
    return synth::fadeEdges(t, 2 * kApplauseSwellSeconds, kApplauseSwellSeconds);
  }
  float untilEnd = kApplauseSeconds - t;
  if (untilEnd < kApplauseDieAwaySeconds) {
    // Dies away smoothly to nothing at the very last sample.
    float left = std::max(untilEnd, 0.0f) / kApplauseDieAwaySeconds;
    // Squaring keeps the join at 1 and flattens the approach to zero: with 0.55 s left, half the
    // fade, the gain is 0.25.
    return left * left;
  }
  return 1;
}

std::shared_ptr<AudioClip> named(std::string_view name, std::vector<float> samples) {
  auto clip = std::make_shared<AudioClip>(1, kSampleRate, std::move(samples));
  clip->setName(std::string(name));
  return clip;
}

}  // namespace

std::shared_ptr<AudioClip> synthesiseApplause() {
  synth::Noise noise(kApplauseSeed);
  synth::LowPass bedTone(kCrowdBedToneHz, kSampleRate);
  std::vector<float> samples = synth::render(kApplauseSeconds, kSampleRate, [&](float) {
    return bedTone.process(noise.next()) * kCrowdBedGain;
  });
  for (int clapper = 0; clapper < kClappers; ++clapper) {
    // All draws come from one seeded sequence, after those of the crowd bed, so adding, removing
    // or reordering a draw changes every later clap.
    float period = noise.between(kShortestClapPeriod, kLongestClapPeriod);
    float brightness = noise.between(kDullestClapHz, kBrightestClapHz);
    float loudness = noise.between(kQuietestClapper, kLoudestClapper);
    for (float at = noise.between(0, period); at < kApplauseSeconds; at += period) {
      // The jitter shifts this clap only; the loop steps on from the unshifted time, so errors do
      // not add up. An early first clap could fall before zero, say 0.005 - 0.015, and a negative
      // time must not reach the unsigned conversion below.
      float clapAt = std::max(0.0f, at + noise.between(-kClapJitterSeconds, kClapJitterSeconds));
      auto frame = static_cast<std::size_t>(clapAt * kSampleRate);
      synth::mixInto(samples, frame, clapBurst(noise, brightness), loudness);
    }
  }
  for (std::size_t i = 0; i < samples.size(); ++i) {
    // Counting from i + 1 puts the last sample at exactly 3 s, where the envelope is zero. The
    // first sample then sits just after zero with a tiny gain, which is why it is cleared
    // separately below.
    samples[i] *= applauseEnvelope(static_cast<float>(i + 1) / kSampleRate);
  }
  samples.front() = 0;
  // Scaling comes last, since overlapping claps add up and the envelope changes the loudest
  // sample.
  synth::normalise(samples, kApplausePeak);
  return named(kApplauseClip, std::move(samples));
}

std::shared_ptr<AudioClip> synthesiseClick() {
  synth::Noise noise(kClickSeed);
  std::vector<float> samples = synth::render(kClickSeconds, kSampleRate, [&](float t) {
    float tone =
        synth::sine(kClickPitchHz * t) + kClickOvertoneGain * synth::sine(2.0f * kClickPitchHz * t);
    float body = tone * synth::attackDecay(t, kClickAttackSeconds, kClickDecaySeconds);
    // The noise fades four times as fast as the tone, so it colours only the onset.
    float breath = noise.next() * kClickNoiseGain *
                   synth::attackDecay(t, kClickAttackSeconds, kClickNoiseDecaySeconds);
    // The edge fade outlasts the attack: at 0.0005 s the attack is complete but this gain is only
    // about 0.04, so the fade shapes the start as well as the end.
    return (body + breath) * synth::fadeEdges(t, kClickSeconds, kClickEdgeFadeSeconds);
  });
  synth::normalise(samples, kClickPeak);
  return named(kClickClip, std::move(samples));
}

namespace {

// Registers a clip of `seconds` that `synthesise` makes when it is first played.
void addWhenPlayed(std::string_view name, float seconds,
                   std::shared_ptr<AudioClip> (*synthesise)()) {
  // Rounded the same way as in synth::render, so the length announced here agrees with what the
  // recipe delivers later: 0.05 s is 2205 frames.
  auto frames = static_cast<std::size_t>(std::lround(seconds * static_cast<float>(kSampleRate)));
  // The callback copies the function pointer, so it stays valid after this call returns. It takes
  // only the samples; the clip the recipe wraps them in is dropped.
  auto clip = std::make_shared<AudioClip>(1, kSampleRate, frames,
                                          [synthesise] { return synthesise()->samples(); });
  clip->setName(std::string(name));
  AssetLibrary::add(std::string(AudioClip::kAssetKind), std::move(clip));
}

}  // namespace

void registerProceduralClips() {
  // The initialiser of a local static runs once, so repeated calls register nothing twice.
  static const bool registered = [] {
    addWhenPlayed(kApplauseClip, kApplauseSeconds, &synthesiseApplause);
    addWhenPlayed(kClickClip, kClickSeconds, &synthesiseClick);
    addWhenPlayed(kEngineLoopClip, kEngineLoopSeconds, &synthesiseEngineLoop);
    addWhenPlayed(kEngineStartClip, kEngineStartSeconds, &synthesiseEngineStart);
    addWhenPlayed(kReverseBeepClip, kReverseBeepSeconds, &synthesiseReverseBeep);
    addWhenPlayed(kCrashClip, kCrashSeconds, &synthesiseCrash);
    addWhenPlayed(kVictoryClip, kVictorySeconds, &synthesiseVictory);
    return true;
  }();
  (void)registered;
}

}  // namespace platform
