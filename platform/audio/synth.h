#pragma once

// Building blocks for sounds made in code: oscillators, seeded noise, simple filters and
// envelopes, and a helper that turns a stretch of sound into a loop without a seam. Each
// procedural clip (procedural_clips.cpp) is a short recipe over these. Everything is
// deterministic: the same recipe gives the same samples on every run.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace platform::synth {

inline constexpr int kSampleRate = 44100;

// Oscillators over a phase counted in cycles (any real number); each gives -1..1.
float sine(double phase);
float square(double phase);
float saw(double phase);
float triangle(double phase);

// White noise from a fixed seed (xorshift).
class Noise {
 public:
  explicit Noise(std::uint32_t seed) : state_(seed ? seed : 1u) {}
  // -1..1.
  float next();
  // 0..1.
  float uniform();
  float between(float low, float high) { return low + (high - low) * uniform(); }

 private:
  std::uint32_t state_;
};

// One-pole filters: gentle 6 dB per octave slopes, enough to colour noise.
class LowPass {
 public:
  LowPass(float cutoffHz, int sampleRate);
  float process(float input);

 private:
  float coefficient_;
  float state_ = 0;
};

class HighPass {
 public:
  HighPass(float cutoffHz, int sampleRate);
  float process(float input);

 private:
  LowPass lowPass_;
};

// Envelopes: a gain at `t` seconds.
// Rises linearly over `attack`, then falls exponentially with time constant `decay`.
float attackDecay(float t, float attack, float decay);
// 0 at both ends of a sound `length` long, rising and falling over `fade` with a
// raised-cosine shape, 1 in between.
float fadeEdges(float t, float length, float fade);

// `seconds` of a mono signal, one sample per call of `sample(t)`.
std::vector<float> render(float seconds, int sampleRate, const std::function<float(float)>& sample);
// Mixes `sound` into `into` starting at frame `at`; whatever runs past the end is dropped.
void mixInto(std::vector<float>& into, std::size_t at, const std::vector<float>& sound,
             float gain = 1);
// Scales so the loudest sample is `peak`; silence stays silent.
void normalise(std::vector<float>& samples, float peak);
// Crossfades the last `crossfade` samples into the first ones and drops them, so the sound
// loops without a jump: the sample after the last is the one that followed it originally.
void makeSeamlessLoop(std::vector<float>& samples, std::size_t crossfade);

}  // namespace platform::synth
