// The cost of the frame loop itself: how much each component with a frame callback adds.

#include <benchmark/benchmark.h>

#include "platform/core/engine.h"

namespace {

class Spinner : public platform::Component {
 public:
  float angle = 0;

 protected:
  void update() override { angle += platform::Time::deltaTime(); }
};

void FrameWithComponents(benchmark::State& state) {
  platform::Engine engine;
  const auto count = static_cast<int>(state.range(0));
  for (int i = 0; i < count; ++i) {
    engine.createObject("Spinner").addComponent<Spinner>();
  }
  engine.runFrame();
  for (auto _ : state) {
    engine.runFrame();
  }
  // Seconds per component per frame, printed with an SI prefix ("11n" is 11 ns).
  state.counters["per_component"] =
      benchmark::Counter(static_cast<double>(count), benchmark::Counter::kIsIterationInvariantRate |
                                                         benchmark::Counter::kInvert);
}
BENCHMARK(FrameWithComponents)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
