/*
 * Turns phases and times into samples: oscillators and noise give the raw signal, filters colour
 * it, envelopes give gains, and the buffer functions render, mix, scale and loop the result. Noise
 * and the filters carry state from one sample to the next, so their output depends on the order of
 * calls; render asks for samples strictly from first to last.
 */
#include "platform/audio/synth.h"

#include <algorithm>
#include <cmath>

namespace platform::synth {
namespace {

constexpr double kTwoPi = 6.283185307179586;

// Rounding down, not towards zero, keeps negative phases in the cycle: -0.25 becomes 0.75.
double fraction(double phase) {
  return phase - std::floor(phase);
}

}  // namespace

float sine(double phase) {
  return static_cast<float>(std::sin(kTwoPi * fraction(phase)));
}

float square(double phase) {
  return fraction(phase) < 0.5 ? 1.0f : -1.0f;
}

float saw(double phase) {
  return static_cast<float>(2.0 * fraction(phase) - 1.0);
}

// Starts at -1, crosses zero at a quarter cycle and peaks at 1 half way.
float triangle(double phase) {
  double f = fraction(phase);
  return static_cast<float>(f < 0.5 ? 4.0 * f - 1.0 : 3.0 - 4.0 * f);
}

float Noise::next() {
  return uniform() * 2.0f - 1.0f;
}

// A zero state would stay zero for good, which is why the constructor replaces a zero seed.
float Noise::uniform() {
  state_ ^= state_ << 13;
  state_ ^= state_ >> 17;
  state_ ^= state_ << 5;
  // The top 24 bits fit a float exactly, so the result can be 0 but stays below 1.
  return static_cast<float>(state_ >> 8) / static_cast<float>(1u << 24);
}

// The share of the remaining distance covered per sample: 3000 Hz at 44100 gives about 0.35.
LowPass::LowPass(float cutoffHz, int sampleRate)
    : coefficient_(1.0f - std::exp(static_cast<float>(-kTwoPi) * cutoffHz /
                                   static_cast<float>(sampleRate))) {}

float LowPass::process(float input) {
  state_ += coefficient_ * (input - state_);
  return state_;
}

HighPass::HighPass(float cutoffHz, int sampleRate) : lowPass_(cutoffHz, sampleRate) {}

float HighPass::process(float input) {
  return input - lowPass_.process(input);
}

float attackDecay(float t, float attack, float decay) {
  if (t < 0) {
    return 0;
  }
  // With a zero attack this test fails for every t that gets here, so nothing is divided by zero.
  if (t < attack) {
    return t / attack;
  }
  return std::exp(-(t - attack) / decay);
}

float fadeEdges(float t, float length, float fade) {
  // Distance to the nearer end; it is negative outside the sound, which gives 0.
  float edge = std::min(t, length - t);
  if (edge <= 0) {
    return 0;
  }
  if (edge >= fade) {
    return 1;
  }
  return 0.5f - 0.5f * std::cos(static_cast<float>(kTwoPi) * 0.5f * edge / fade);
}

std::vector<float> render(float seconds, int sampleRate,
                          const std::function<float(float)>& sample) {
  auto count = static_cast<std::size_t>(std::lround(seconds * static_cast<float>(sampleRate)));
  std::vector<float> samples(count);
  for (std::size_t i = 0; i < count; ++i) {
    samples[i] = sample(static_cast<float>(static_cast<double>(i) / sampleRate));
  }
  return samples;
}

void mixInto(std::vector<float>& into, std::size_t at, const std::vector<float>& sound,
             float gain) {
  for (std::size_t i = 0; i < sound.size() && at + i < into.size(); ++i) {
    into[at + i] += sound[i] * gain;
  }
}

void normalise(std::vector<float>& samples, float peak) {
  float loudest = 0;
  for (float s : samples) {
    loudest = std::max(loudest, std::fabs(s));
  }
  if (loudest <= 0) {
    return;
  }
  for (float& s : samples) {
    s *= peak / loudest;
  }
}

void makeSeamlessLoop(std::vector<float>& samples, std::size_t crossfade) {
  // At most half, so the samples faded in and the tail faded out never overlap.
  crossfade = std::min(crossfade, samples.size() / 2);
  if (crossfade == 0) {
    return;
  }
  std::size_t body = samples.size() - crossfade;
  for (std::size_t i = 0; i < crossfade; ++i) {
    float in = static_cast<float>(i) / static_cast<float>(crossfade);
    // At i = 0 this is purely samples[body], the successor of the last sample kept, so the wrap
    // continues the original signal.
    samples[i] = samples[i] * in + samples[body + i] * (1.0f - in);
  }
  samples.resize(body);
}

}  // namespace platform::synth
