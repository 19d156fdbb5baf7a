#include "platform/store/progress_store.h"

#include <cstdlib>
#include <functional>
#include <system_error>
#include <unordered_map>
#include <utility>

#include "platform/core/log.h"
#include "platform/store/progress_database.h"

namespace platform {
namespace {

// Lets the map be searched with a string_view, so a read never builds a string.
struct KeyHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
};

using ValueMap = std::unordered_map<std::string, StoredValue, KeyHash, std::equal_to<>>;

const char* const kMemoryOnly = "progress will be kept only until the game ends";

std::unique_ptr<ProgressDatabase> openOrSetAside(const std::filesystem::path& file,
                                                 std::vector<StoredEntry>& entries) {
  ProgressDatabase::Opened opened = ProgressDatabase::open(file);
  if (opened.problem == ProgressDatabase::Problem::damaged) {
    std::string error;
    const std::filesystem::path aside = setAsideDamagedFile(file, error);
    if (aside.empty()) {
      Log::error("progress store: " + file.string() + " is not a usable database (" +
                 opened.reason + ") and could not be set aside (" + error + "); " + kMemoryOnly);
      return nullptr;
    }
    Log::warning("progress store: " + file.string() + " is not a usable database (" +
                 opened.reason + "); set aside as " + aside.string() + ", starting a fresh store");
    opened = ProgressDatabase::open(file);
  }
  if (opened.problem != ProgressDatabase::Problem::none) {
    Log::error("progress store: cannot use " + file.string() + " (" + opened.reason + "); " +
               kMemoryOnly);
    return nullptr;
  }
  entries = std::move(opened.entries);
  return std::move(opened.database);
}

}  // namespace

struct ProgressStore::State {
  ValueMap values;
  // Null for a store kept only in memory.
  std::unique_ptr<ProgressDatabase> database;

  void write(std::string_view key, StoredValue value) {
    if (database != nullptr) {
      database->write(key, value);
    }
    // The game goes on with the value even when the disk refused it; the error is in the log.
    auto found = values.find(key);
    if (found != values.end()) {
      found->second = std::move(value);
    } else {
      values.emplace(std::string(key), std::move(value));
    }
  }
};

ProgressStore::ProgressStore(std::unique_ptr<State> state) : state_(std::move(state)) {}
ProgressStore::~ProgressStore() = default;

std::unique_ptr<ProgressStore> ProgressStore::open(const std::filesystem::path& folder) {
  if (folder.empty()) {
    Log::error(std::string("progress store: no data folder is known; ") + kMemoryOnly);
    return openInMemory();
  }
  std::error_code code;
  std::filesystem::create_directories(folder, code);
  if (code) {
    Log::error("progress store: cannot create the data folder " + folder.string() + " (" +
               code.message() + "); " + kMemoryOnly);
    return openInMemory();
  }
  std::vector<StoredEntry> entries;
  auto state = std::make_unique<State>();
  state->database = openOrSetAside(folder / kFileName, entries);
  for (StoredEntry& entry : entries) {
    state->values.insert_or_assign(std::move(entry.key), std::move(entry.value));
  }
  return std::unique_ptr<ProgressStore>(new ProgressStore(std::move(state)));
}

std::unique_ptr<ProgressStore> ProgressStore::openInMemory() {
  return std::unique_ptr<ProgressStore>(new ProgressStore(std::make_unique<State>()));
}

std::filesystem::path ProgressStore::defaultFolder(std::string_view applicationName) {
  // Relative values of XDG_DATA_HOME are to be ignored, as the XDG base directory rules say.
  const char* dataHome = std::getenv("XDG_DATA_HOME");
  if (dataHome != nullptr && std::filesystem::path(dataHome).is_absolute()) {
    return std::filesystem::path(dataHome) / applicationName;
  }
  const char* home = std::getenv("HOME");
  if (home != nullptr && *home != '\0') {
    return std::filesystem::path(home) / ".local" / "share" / applicationName;
  }
  return {};
}

int ProgressStore::getInt(std::string_view key, int defaultValue) const {
  auto found = state_->values.find(key);
  if (found == state_->values.end()) {
    return defaultValue;
  }
  const int* value = std::get_if<int>(&found->second);
  return value != nullptr ? *value : defaultValue;
}

void ProgressStore::setInt(std::string_view key, int value) {
  state_->write(key, value);
}

std::string ProgressStore::getString(std::string_view key, std::string_view defaultValue) const {
  auto found = state_->values.find(key);
  if (found == state_->values.end()) {
    return std::string(defaultValue);
  }
  const std::string* value = std::get_if<std::string>(&found->second);
  return value != nullptr ? *value : std::string(defaultValue);
}

void ProgressStore::setString(std::string_view key, std::string_view value) {
  state_->write(key, std::string(value));
}

bool ProgressStore::hasKey(std::string_view key) const {
  return state_->values.find(key) != state_->values.end();
}

void ProgressStore::save() {
  if (state_->database != nullptr) {
    state_->database->checkpoint();
  }
}

bool ProgressStore::isPersistent() const {
  return state_->database != nullptr;
}

const std::filesystem::path& ProgressStore::file() const {
  static const std::filesystem::path kNoFile;
  return state_->database != nullptr ? state_->database->file() : kNoFile;
}

}  // namespace platform
