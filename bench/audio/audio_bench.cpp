// What sound costs: making the procedural clips at start-up, and one frame of keeping the
// sound device in step with many playing sources.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/procedural_clips.h"
#include "platform/core/engine.h"

namespace platform {
namespace {

void BM_SynthesiseApplause(benchmark::State& state) {
  for (auto _ : state) {
    benchmark::DoNotOptimize(synthesiseApplause());
  }
}
BENCHMARK(BM_SynthesiseApplause)->Unit(benchmark::kMillisecond);

void BM_SynthesiseClick(benchmark::State& state) {
  for (auto _ : state) {
    benchmark::DoNotOptimize(synthesiseClick());
  }
}
BENCHMARK(BM_SynthesiseClick)->Unit(benchmark::kMicrosecond);

// Frames of an engine whose only work is `range(0)` looping sources with changing pitch.
void runFramesWithSources(benchmark::State& state, AudioSystem::Output output) {
  setenv("ALSOFT_DRIVERS", "null", 0);
  Engine engine;
  AudioSystem audio(engine, output);
  registerAudioAssets();
  std::vector<AudioSource*> sources;
  for (int i = 0; i < state.range(0); ++i) {
    AudioSource& source =
        engine.createObject("Speaker " + std::to_string(i)).addComponent<AudioSource>();
    source.setClip(AssetLibrary::load<AudioClip>(kApplauseClip));
    source.setLoop(true);
    source.play();
    sources.push_back(&source);
  }
  float pitch = 1;
  for (auto _ : state) {
    pitch = pitch > 2 ? 0.5f : pitch + 0.01f;
    for (AudioSource* source : sources) {
      source->setPitch(pitch);
    }
    engine.runFrame();
  }
  state.SetLabel(audio.silent() ? "silent" : "device");
}

void BM_FrameWithSourcesOnDevice(benchmark::State& state) {
  runFramesWithSources(state, AudioSystem::Output::device);
}
BENCHMARK(BM_FrameWithSourcesOnDevice)->Arg(8)->Arg(32)->Unit(benchmark::kMicrosecond);

void BM_FrameWithSourcesSilent(benchmark::State& state) {
  runFramesWithSources(state, AudioSystem::Output::silent);
}
BENCHMARK(BM_FrameWithSourcesSilent)->Arg(8)->Arg(32)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace platform

BENCHMARK_MAIN();
