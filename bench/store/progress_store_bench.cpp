// Cost of one progress store write (committed and synced to disk before it returns) and one
// read (answered from memory). The store lives in a fresh folder under the temporary directory.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "platform/store/progress_store.h"

namespace {

// Makes a folder of its own for one benchmark and deletes it at the end. Declare it before the
// store: locals are destroyed in reverse order, so the store goes first and the folder after it.
class StoreFolder {
 public:
  StoreFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "store-bench-XXXXXX").string();
    // mkdtemp overwrites the six X in place, hence the writable buffer. If it fails, path_ stays
    // empty.
    if (mkdtemp(pattern.data()) != nullptr) {
      path_ = pattern;
    }
  }
  ~StoreFolder() {
    // With an error code remove_all reports failure instead of throwing, which a destructor must
    // not do.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// A store holding about as many keys as a player who finished every level.
void fillLikeAFinishedGame(platform::ProgressStore& store) {
  // Two keys a level make 45 × 2 = 90 keys.
  for (int level = 1; level <= 45; ++level) {
    store.setInt("Level" + std::to_string(level), 1);
    store.setInt("Stars" + std::to_string(level), 3);
  }
}

void storeWriteInteger(benchmark::State& state) {
  StoreFolder folder;
  auto store = platform::ProgressStore::open(folder.path());
  // A store without a file is refused here, because the disk is what this benchmark measures.
  if (!store->isPersistent()) {
    state.SkipWithError("no store file could be opened");
    return;
  }
  fillLikeAFinishedGame(*store);
  int value = 0;
  for (auto _ : state) {
    // Counting up means no write repeats the value already stored.
    store->setInt("Counter", ++value);
  }
}
BENCHMARK(storeWriteInteger)->Unit(benchmark::kMicrosecond);

void storeWriteText(benchmark::State& state) {
  StoreFolder folder;
  auto store = platform::ProgressStore::open(folder.path());
  if (!store->isPersistent()) {
    state.SkipWithError("no store file could be opened");
    return;
  }
  fillLikeAFinishedGame(*store);
  bool flip = false;
  for (auto _ : state) {
    // The two words take turns, so each write changes the stored text.
    flip = !flip;
    store->setString("Choice", flip ? "Vantor" : "Mustang");
  }
}
BENCHMARK(storeWriteText)->Unit(benchmark::kMicrosecond);

void storeReadInteger(benchmark::State& state) {
  StoreFolder folder;
  auto store = platform::ProgressStore::open(folder.path());
  fillLikeAFinishedGame(*store);
  for (auto _ : state) {
    // Level 30 is among the 45 filled in, so the key is found. DoNotOptimize stops the compiler
    // from dropping the unused result.
    benchmark::DoNotOptimize(store->getInt("Stars30"));
  }
}
BENCHMARK(storeReadInteger)->Unit(benchmark::kMicrosecond);

void storeReadText(benchmark::State& state) {
  StoreFolder folder;
  auto store = platform::ProgressStore::open(folder.path());
  fillLikeAFinishedGame(*store);
  // Stored before the loop so that the read finds it and does not fall back to "None".
  store->setString("Choice", "Mustang");
  for (auto _ : state) {
    benchmark::DoNotOptimize(store->getString("Choice", "None"));
  }
}
BENCHMARK(storeReadText)->Unit(benchmark::kMicrosecond);

void storeOpen(benchmark::State& state) {
  StoreFolder folder;
  // The handle that open returns is a temporary, gone at the end of this statement, before the
  // loop opens the same folder again.
  fillLikeAFinishedGame(*platform::ProgressStore::open(folder.path()));
  for (auto _ : state) {
    // The returned handle is also destroyed within the pass, so its destruction is part of the
    // time.
    benchmark::DoNotOptimize(platform::ProgressStore::open(folder.path()));
  }
}
BENCHMARK(storeOpen)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
