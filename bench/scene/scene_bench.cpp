// Loading a 5,000-object scene file: 500 rows of 10 objects, each with a component of numbers,
// a text, a vector, a colour, a list and a reference to another row.

#include <benchmark/benchmark.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/core/asset.h"
#include "platform/core/engine.h"
#include "platform/core/fields.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/scene_loader.h"

namespace {

using namespace platform;

// With the row object itself and its 9 cells, 500 rows give 500 × 10 = 5,000 objects, the number
// in the benchmark's name.
constexpr int kRows = 500;
constexpr int kCellsPerRow = 9;  // plus the row itself: 10 objects a row
constexpr const char* kSceneName = "Bench";

// The strings given to the visitor are the keys that cellEntry and writeScene put under "fields",
// so a field renamed here has to be renamed there too.
class BenchCell : public Component {
 public:
  float speed = 0;
  int index = 0;
  std::string label;
  Vec3 offset;
  Color tint;
  std::vector<float> weights;
  Ref<SceneObject> neighbour;

  void describeFields(FieldVisitor& fields) override {
    fields("speed", speed);
    fields("index", index);
    fields("label", label);
    fields("offset", offset);
    fields("tint", tint);
    fields("weights", weights);
    fields("neighbour", neighbour);
  }
};

// A cell refers to the cell of the same number in the next row: row 0, cell 3 names "Row1/Cell3",
// which stands later in the file. The last row wraps round, so row 499 names Row0.
std::string cellEntry(int row, int cell) {
  int other = (row + 1) % kRows;
  return R"({"name": "Cell)" + std::to_string(cell) + R"(", "position": [1, 0, )" +
         std::to_string(cell) +
         R"(], "components": [{"type": "BenchCell", "fields": {"speed": 2.5, "index": )" +
         std::to_string(cell) +
         R"(, "label": "cell", "offset": [0, 1, 0], "tint": "#ff8000ff", "weights": [1, 2, 3], "neighbour": "Row)" +
         std::to_string(other) + "/Cell" + std::to_string(cell) + R"("}}]})";
}

// The stream is a local, so the file is flushed and closed on return, before the loader opens it.
void writeScene(const std::filesystem::path& file) {
  std::ofstream out(file);
  out << "{\"objects\": [\n";
  for (int row = 0; row < kRows; ++row) {
    // The comma goes before each row but the first, which keeps the list valid JSON.
    out << (row ? ",\n" : "") << R"({"name": "Row)" << row << R"(", "tag": "Row", "layer": 3, )"
        << R"("components": [{"type": "BenchCell", "fields": {"index": )" << row
        << R"(}}], "children": [)";
    for (int cell = 0; cell < kCellsPerRow; ++cell) {
      out << (cell ? ", " : "") << cellEntry(row, cell);
    }
    out << "]}";
  }
  out << "\n]}\n";
}

void BM_LoadSceneOf5000Objects(benchmark::State& state) {
  // The process id in the name keeps two runs at the same time out of each other's folder.
  std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                 ("tight_spot_scene_bench_" + std::to_string(getpid()));
  std::filesystem::create_directories(folder / kSceneFolder);
  writeScene(folder / kSceneFolder / (std::string(kSceneName) + std::string(kSceneFileExtension)));
  // The asset root is shared by the whole process, so it is kept here and put back before the
  // folder is deleted.
  std::filesystem::path previousRoot = AssetLibrary::root();
  AssetLibrary::setRoot(folder);

  Engine engine;
  ComponentRegistry registry;
  registry.add<BenchCell>("BenchCell");
  SceneLoader loader(registry);
  loader.install(engine);
  for (auto _ : state) {
    // Clearing away the last pass's objects happens with the clock stopped, so the figure is for
    // loading alone.
    state.PauseTiming();
    for (SceneObject* root : engine.rootObjects()) {
      engine.destroy(*root);
    }
    engine.runFrame();
    state.ResumeTiming();
    if (!loader.loadScene(engine, kSceneName)) {
      state.SkipWithError("the generated scene did not load");
      // The loop is left with a break and not a return, so the root is still restored and the
      // folder removed.
      break;
    }
  }
  // Nothing is destroyed after the last load, so this counts the objects of one loaded scene.
  state.counters["objects"] = static_cast<double>(engine.objectCount());

  AssetLibrary::setRoot(previousRoot);
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_LoadSceneOf5000Objects)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
