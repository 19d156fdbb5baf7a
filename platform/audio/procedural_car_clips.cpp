// The recipes of the car sounds among the procedural clips: engine loop, engine start, reverse
// beep, crash and victory sting.

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/audio/procedural_clips.h"
#include "platform/audio/synth.h"

namespace platform {
namespace {

using synth::kSampleRate;

// Engine loop: a train of exhaust pulses, each ringing the pipe's two resonances, with the
// slight cycle-to-cycle unevenness of a real engine, over a bed of filtered mechanical noise.
// The pulses wrap around the end of the loop and the noise is crossfaded into itself, so the
// loop has no seam at any pitch.
constexpr float kExhaustLowHz = 150.0f;
constexpr float kExhaustHighHz = 410.0f;
constexpr float kExhaustHighGain = 0.35f;
constexpr float kPulseDecaySeconds = 0.0045f;
constexpr float kPulseSeconds = 0.03f;
constexpr float kPulseUnevenness = 0.25f;
constexpr float kEngineNoiseGain = 0.12f;
constexpr float kEngineNoiseLowCutHz = 200.0f;
constexpr float kEngineNoiseHighCutHz = 1600.0f;
constexpr float kEngineLoopCrossfadeSeconds = 0.05f;
constexpr float kEngineLoopPeak = 0.75f;
constexpr std::uint32_t kEngineLoopSeed = 0xe091e1u;

// Engine start: the starter motor whines and the engine turns over with a beat at each
// compression, then catches: the firing runs up and settles to a fast idle, which fades.
constexpr float kStarterSeconds = 0.6f;
constexpr float kStarterWhineHz = 210.0f;
constexpr float kStarterToneMultiple = 4.0f;
constexpr float kCompressionBeatHz = 7.0f;
constexpr float kCompressionBeatFloor = 0.6f;
constexpr float kCompressionBeatDepth = 0.4f;
constexpr float kStarterGain = 0.35f;
constexpr float kCatchFiringHz = 18.0f;
constexpr float kRevPeakFiringHz = 75.0f;
constexpr float kIdleFiringHz = 40.0f;
constexpr float kRevUpSeconds = 0.25f;
constexpr float kSettleSeconds = 0.35f;
constexpr float kStartFadeSeconds = 0.25f;
constexpr float kStartEdgeSeconds = 0.004f;
constexpr float kEngineStartPeak = 0.8f;
constexpr std::uint32_t kEngineStartSeed = 0x57a47u;

// Reverse beep: a plain warning tone with a hint of its third harmonic, soft edges so it does
// not click, then silence until the loop comes round.
constexpr float kBeepHz = 1050.0f;
constexpr float kBeepThirdGain = 0.2f;
constexpr float kBeepEdgeSeconds = 0.008f;
constexpr float kReverseBeepPeak = 0.5f;

// Crash: a body thud that drops in pitch, a burst of crunching noise and the ring of struck
// sheet metal, whose partials are not harmonic.
constexpr float kThudStartHz = 95.0f;
constexpr float kThudEndHz = 45.0f;
constexpr float kThudDecaySeconds = 0.09f;
constexpr float kCrunchDecaySeconds = 0.12f;
constexpr float kCrunchLowCutHz = 400.0f;
constexpr float kCrunchHighCutHz = 5000.0f;
constexpr float kCrunchGain = 0.8f;
constexpr float kMetalPartialsHz[] = {523.0f, 1187.0f, 1731.0f, 2609.0f};
constexpr float kMetalDecaySeconds[] = {0.30f, 0.22f, 0.16f, 0.11f};
constexpr float kMetalGain = 0.25f;
constexpr float kCrashAttackSeconds = 0.002f;
constexpr float kCrashEdgeSeconds = 0.01f;
constexpr float kCrashPeak = 0.9f;
constexpr std::uint32_t kCrashSeed = 0xc4a54u;

// Victory sting: a rising major arpeggio of bell-like notes ending on a held chord.
constexpr float kArpeggioHz[] = {523.25f, 659.25f, 783.99f, 1046.5f};
constexpr float kArpeggioStepSeconds = 0.11f;
constexpr float kNoteAttackSeconds = 0.006f;
constexpr float kNoteDecaySeconds = 0.35f;
constexpr float kChordDecaySeconds = 0.6f;
constexpr float kBellOvertoneGain = 0.3f;
constexpr float kChordGain = 0.5f;
constexpr float kVictoryEdgeSeconds = 0.01f;
constexpr float kVictoryPeak = 0.7f;

std::shared_ptr<AudioClip> named(std::string_view name, std::vector<float> samples) {
  auto clip = std::make_shared<AudioClip>(1, kSampleRate, std::move(samples));
  clip->setName(std::string(name));
  return clip;
}

std::size_t frames(float seconds) {
  return static_cast<std::size_t>(std::lround(seconds * kSampleRate));
}

float exhaustPulse(float t) {
  if (t < 0) {
    return 0;
  }
  float ring = synth::sine(kExhaustLowHz * t) + kExhaustHighGain * synth::sine(kExhaustHighHz * t);
  return ring * std::exp(-t / kPulseDecaySeconds);
}

// Adds one pulse at frame `at`, wrapping its tail round to the start of the buffer.
void addPulseWrapped(std::vector<float>& samples, std::size_t at, float gain) {
  std::size_t length = frames(kPulseSeconds);
  for (std::size_t i = 0; i < length; ++i) {
    samples[(at + i) % samples.size()] += gain * exhaustPulse(static_cast<float>(i) / kSampleRate);
  }
}

// Pulses at a firing rate that changes over time; `firingHz(t)` gives the rate at t.
template <class Rate>
void addFiring(std::vector<float>& samples, float from, float until, Rate firingHz,
               synth::Noise& noise) {
  float phase = 0;
  float step = 1.0f / kSampleRate;
  for (float t = from; t < until; t += step) {
    phase += firingHz(t) * step;
    if (phase >= 1) {
      phase -= 1;
      float gain = 1.0f - kPulseUnevenness * noise.uniform();
      synth::mixInto(samples, frames(t), synth::render(kPulseSeconds, kSampleRate, exhaustPulse),
                     gain);
    }
  }
}

}  // namespace

std::shared_ptr<AudioClip> synthesiseEngineLoop() {
  synth::Noise noise(kEngineLoopSeed);
  std::size_t length = frames(kEngineLoopSeconds);
  std::size_t crossfade = frames(kEngineLoopCrossfadeSeconds);
  synth::HighPass lowCut(kEngineNoiseLowCutHz, kSampleRate);
  synth::LowPass highCut(kEngineNoiseHighCutHz, kSampleRate);
  std::vector<float> samples(length + crossfade);
  for (float& s : samples) {
    s = highCut.process(lowCut.process(noise.next())) * kEngineNoiseGain;
  }
  synth::makeSeamlessLoop(samples, crossfade);
  auto pulses = static_cast<int>(std::lround(kEngineLoopSeconds * kEngineLoopFiringHz));
  for (int pulse = 0; pulse < pulses; ++pulse) {
    float gain = 1.0f - kPulseUnevenness * noise.uniform();
    addPulseWrapped(
        samples, length * static_cast<std::size_t>(pulse) / static_cast<std::size_t>(pulses), gain);
  }
  synth::normalise(samples, kEngineLoopPeak);
  return named(kEngineLoopClip, std::move(samples));
}

std::shared_ptr<AudioClip> synthesiseEngineStart() {
  synth::Noise noise(kEngineStartSeed);
  synth::LowPass whineTone(kStarterWhineHz * kStarterToneMultiple, kSampleRate);
  std::vector<float> samples = synth::render(kEngineStartSeconds, kSampleRate, [&](float t) {
    if (t >= kStarterSeconds) {
      return 0.0f;
    }
    float beat =
        kCompressionBeatFloor + kCompressionBeatDepth * synth::sine(kCompressionBeatHz * t);
    return whineTone.process(synth::saw(kStarterWhineHz * t)) * beat * kStarterGain;
  });
  float caught = kStarterSeconds;
  addFiring(
      samples, caught, kEngineStartSeconds,
      [&](float t) {
        float since = t - caught;
        if (since < kRevUpSeconds) {
          return kCatchFiringHz + (kRevPeakFiringHz - kCatchFiringHz) * since / kRevUpSeconds;
        }
        float settle = std::min((since - kRevUpSeconds) / kSettleSeconds, 1.0f);
        return kRevPeakFiringHz + (kIdleFiringHz - kRevPeakFiringHz) * settle;
      },
      noise);
  for (std::size_t i = 0; i < samples.size(); ++i) {
    float t = static_cast<float>(i) / kSampleRate;
    float untilEnd = kEngineStartSeconds - t;
    float fade = untilEnd < kStartFadeSeconds ? untilEnd / kStartFadeSeconds : 1.0f;
    samples[i] *= fade * synth::fadeEdges(t, kEngineStartSeconds, kStartEdgeSeconds);
  }
  synth::normalise(samples, kEngineStartPeak);
  return named(kEngineStartClip, std::move(samples));
}

std::shared_ptr<AudioClip> synthesiseReverseBeep() {
  std::vector<float> samples = synth::render(kReverseBeepSeconds, kSampleRate, [](float t) {
    if (t >= kReverseBeepToneSeconds) {
      return 0.0f;
    }
    float tone = synth::sine(kBeepHz * t) + kBeepThirdGain * synth::sine(3 * kBeepHz * t);
    return tone * synth::fadeEdges(t, kReverseBeepToneSeconds, kBeepEdgeSeconds);
  });
  synth::normalise(samples, kReverseBeepPeak);
  return named(kReverseBeepClip, std::move(samples));
}

std::shared_ptr<AudioClip> synthesiseCrash() {
  synth::Noise noise(kCrashSeed);
  synth::HighPass crunchLowCut(kCrunchLowCutHz, kSampleRate);
  synth::LowPass crunchHighCut(kCrunchHighCutHz, kSampleRate);
  double thudPhase = 0;
  std::vector<float> samples = synth::render(kCrashSeconds, kSampleRate, [&](float t) {
    float thudHz = kThudEndHz + (kThudStartHz - kThudEndHz) * std::exp(-t / kThudDecaySeconds);
    thudPhase += thudHz / kSampleRate;
    float thud =
        synth::sine(thudPhase) * synth::attackDecay(t, kCrashAttackSeconds, kThudDecaySeconds * 2);
    float crunch = crunchHighCut.process(crunchLowCut.process(noise.next())) * kCrunchGain *
                   synth::attackDecay(t, kCrashAttackSeconds, kCrunchDecaySeconds);
    float metal = 0;
    for (std::size_t i = 0; i < std::size(kMetalPartialsHz); ++i) {
      metal += synth::sine(kMetalPartialsHz[i] * t) *
               synth::attackDecay(t, kCrashAttackSeconds, kMetalDecaySeconds[i]);
    }
    return (thud + crunch + metal * kMetalGain) *
           synth::fadeEdges(t, kCrashSeconds, kCrashEdgeSeconds);
  });
  synth::normalise(samples, kCrashPeak);
  return named(kCrashClip, std::move(samples));
}

std::shared_ptr<AudioClip> synthesiseVictory() {
  std::vector<float> samples(frames(kVictorySeconds));
  std::size_t notes = std::size(kArpeggioHz);
  for (std::size_t i = 0; i < notes; ++i) {
    float startsAt = kArpeggioStepSeconds * static_cast<float>(i);
    bool last = i + 1 == notes;
    float decay = last ? kChordDecaySeconds : kNoteDecaySeconds;
    float hz = kArpeggioHz[i];
    std::vector<float> note = synth::render(kVictorySeconds - startsAt, kSampleRate, [&](float t) {
      float tone = synth::triangle(hz * t) + kBellOvertoneGain * synth::sine(2 * hz * t);
      return tone * synth::attackDecay(t, kNoteAttackSeconds, decay);
    });
    synth::mixInto(samples, frames(startsAt), note);
    if (last) {
      // The held chord under the top note.
      for (std::size_t j = 0; j + 1 < notes; ++j) {
        float chordHz = kArpeggioHz[j];
        synth::mixInto(samples, frames(startsAt),
                       synth::render(kVictorySeconds - startsAt, kSampleRate,
                                     [&](float t) {
                                       return synth::sine(chordHz * t) *
                                              synth::attackDecay(t, kNoteAttackSeconds,
                                                                 kChordDecaySeconds);
                                     }),
                       kChordGain);
      }
    }
  }
  for (std::size_t i = 0; i < samples.size(); ++i) {
    samples[i] *=
        synth::fadeEdges(static_cast<float>(i) / kSampleRate, kVictorySeconds, kVictoryEdgeSeconds);
  }
  synth::normalise(samples, kVictoryPeak);
  return named(kVictoryClip, std::move(samples));
}

}  // namespace platform
