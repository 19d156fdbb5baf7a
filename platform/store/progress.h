#pragma once

// The one progress store the whole game reads and writes, reached through static calls so any
// component can use it at the moment it needs a value. Until the program installs a store opened
// from the data folder, an empty store kept in memory answers, so game code runs in tests with
// no file at all.

#include <memory>
#include <string>
#include <string_view>

#include "platform/store/progress_store.h"

namespace platform {

class Progress {
 public:
  static int getInt(std::string_view key, int defaultValue = 0);
  static void setInt(std::string_view key, int value);
  // In one transaction: after a kill either all of them are stored or none is.
  static void setInts(const std::vector<IntEntry>& entries);
  static std::string getString(std::string_view key, std::string_view defaultValue = {});
  static void setString(std::string_view key, std::string_view value);
  static bool hasKey(std::string_view key);
  static void save();

  // Makes `store` the one every call above uses; the previous store is closed. A null store
  // stands for a fresh one kept in memory.
  static void install(std::unique_ptr<ProgressStore> store);
  // Starts over from an empty store kept in memory: what each test of game code begins with.
  static void reset();
  static ProgressStore& store();
};

}  // namespace platform
