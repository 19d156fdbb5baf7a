// A progress file of any bytes: the store opens it (or sets it aside), reads it, and keeps what
// the game writes next. Whatever the file held, a value written is the value read back after
// the store is opened again.

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/core/log.h"
#include "platform/store/progress_store.h"
#include "tests/fuzz/fuzz_input.h"

namespace {

std::filesystem::path scratchFolder() {
  static const std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                              ("tight-spot-store-fuzz-" + std::to_string(getpid()));
  return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::filesystem::path folder = scratchFolder();
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  {
    std::ofstream out(folder / platform::ProgressStore::kFileName,
                      std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  platform::Log::clear();
  {
    auto store = platform::ProgressStore::open(folder);
    (void)store->getInt("PlayerStarAmount");
    (void)store->getString("CurrentCar", "None");
    store->setInts({{"LEVEL01", 1}, {"StarsOfLevelNo1", 3}});
    store->setString("CurrentCar", "Jeep");
    if (!store->isPersistent()) {
      return 0;
    }
  }
  auto reopened = platform::ProgressStore::open(folder);
  if (reopened->getInt("LEVEL01") != 1 || reopened->getInt("StarsOfLevelNo1") != 3 ||
      reopened->getString("CurrentCar") != "Jeep") {
    fuzz::broken("what the store wrote is read back");
  }
  return 0;
}
