#include "platform/store/progress_store.h"

#include <cstdlib>
#include <functional>
#include <system_error>
#include <unordered_map>
#include <utility>

#include "platform/core/log.h"
#include "platform/core/user_folder.h"
#include "platform/store/progress_database.h"

namespace platform {
namespace {

// Lets the map be searched with a string_view, so a read never builds a string.
struct KeyHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
};

using ValueMap = std::unordered_map<std::string, StoredValue, KeyHash, std::equal_to<>>;

const char* const kMemoryOnly =
    "progress is kept in memory and saved as soon as the file can be written";

// The journal files a store leaves beside its file; one left behind by a file that is gone must
// not meet the fresh file made in its place.
constexpr const char* kJournalSuffixes[] = {"-wal", "-journal"};

ProgressDatabase::Opened openOrSetAside(const std::filesystem::path& file) {
  ProgressDatabase::Opened opened = ProgressDatabase::open(file);
  if (opened.problem == ProgressDatabase::Problem::damaged) {
    std::string error;
    const std::filesystem::path aside = setAsideDamagedFile(file, error);
    if (aside.empty()) {
      opened.reason = "not a usable database (" + opened.reason + ") and it could not be set " +
                      "aside (" + error + ")";
      opened.problem = ProgressDatabase::Problem::unavailable;
      return opened;
    }
    Log::warning("progress store: " + file.string() + " is not a usable database (" +
                 opened.reason + "); set aside as " + aside.string() + ", starting a fresh store");
    opened = ProgressDatabase::open(file);
  }
  return opened;
}

void removeLeftJournals(const std::filesystem::path& file) {
  std::error_code code;
  for (const char* suffix : kJournalSuffixes) {
    std::filesystem::path journal = file;
    std::filesystem::remove(journal += suffix, code);
  }
}

}  // namespace

// Memory holds every value the game wrote; the file is a copy of it kept whenever the storage
// allows. A write the storage refuses is kept in memory and the whole of memory is written at
// the next write that succeeds, so nothing is lost while the game runs on.
struct ProgressStore::State {
  ValueMap values;
  // Where the store lives; empty for a store kept only in memory by choice.
  std::filesystem::path folder;
  std::unique_ptr<ProgressDatabase> database;
  // The file lacks values memory holds: the next write writes all of them.
  bool behind = false;
  // Why the file cannot be written has been said, and is not said again until it can.
  bool complained = false;

  std::filesystem::path file() const { return folder / ProgressStore::kFileName; }

  void remember(StoredEntry entry) {
    auto found = values.find(entry.key);
    if (found != values.end()) {
      found->second = std::move(entry.value);
    } else {
      values.emplace(std::move(entry.key), std::move(entry.value));
    }
  }

  void complain(const std::string& reason) {
    if (!complained) {
      Log::error("progress store: cannot save to " + file().string() + " (" + reason + "); " +
                 kMemoryOnly);
    }
    complained = true;
  }

  // Keys on disk that memory does not know (the file could not be read when the game started)
  // are taken in; for the others memory is the newer.
  void adopt(std::vector<StoredEntry> entries) {
    for (StoredEntry& entry : entries) {
      if (values.find(entry.key) == values.end()) {
        values.emplace(std::move(entry.key), std::move(entry.value));
      }
    }
  }

  bool connect() {
    std::error_code code;
    std::filesystem::create_directories(folder, code);
    if (code) {
      complain("the data folder cannot be created: " + code.message());
      return false;
    }
    ProgressDatabase::Opened opened = openOrSetAside(file());
    if (opened.problem != ProgressDatabase::Problem::none) {
      complain(opened.reason);
      return false;
    }
    adopt(std::move(opened.entries));
    database = std::move(opened.database);
    return true;
  }

  // The file was removed, replaced or damaged under the game: what stands there now is set
  // aside (never overwritten), and all of memory goes into a fresh file.
  void startAgain(const std::string& why) {
    Log::warning("progress store: " + file().string() + " " + why +
                 "; writing all progress into a fresh file");
    database->abandon();
    database.reset();
    std::error_code code;
    if (std::filesystem::exists(file(), code)) {
      std::string error;
      std::filesystem::path aside = setAsideDamagedFile(file(), error);
      if (!aside.empty()) {
        Log::warning("progress store: the file found in its place is set aside as " +
                     aside.string());
      }
    } else {
      removeLeftJournals(file());
    }
    behind = true;
  }

  std::vector<StoredEntry> everything() const {
    std::vector<StoredEntry> all;
    all.reserve(values.size());
    for (const auto& [key, value] : values) {
      all.push_back({key, value});
    }
    return all;
  }

  void save(const std::vector<StoredEntry>& entries) {
    if (folder.empty()) {
      return;
    }
    if (database && !database->inPlace()) {
      startAgain("was removed or changed by something else");
    }
    if (!database) {
      if (!connect()) {
        behind = true;
        return;
      }
      behind = true;
    }
    ProgressDatabase::Written written = database->write(behind ? everything() : entries);
    if (written.problem == ProgressDatabase::Problem::damaged) {
      startAgain("is damaged (" + written.reason + ")");
      if (!connect()) {
        return;
      }
      written = database->write(everything());
    }
    if (written.problem != ProgressDatabase::Problem::none) {
      complain(written.reason);
      behind = true;
      return;
    }
    if (complained) {
      Log::info("progress store: saving to " + file().string() + " again");
    }
    complained = false;
    behind = false;
  }

  void write(const std::vector<StoredEntry>& entries) {
    // The game goes on with the values even when the disk refuses them.
    for (const StoredEntry& entry : entries) {
      remember(entry);
    }
    save(entries);
  }
};

ProgressStore::ProgressStore(std::unique_ptr<State> state) : state_(std::move(state)) {}
ProgressStore::~ProgressStore() = default;

std::unique_ptr<ProgressStore> ProgressStore::open(const std::filesystem::path& folder) {
  if (folder.empty()) {
    Log::error(std::string("progress store: no data folder is known; progress will be kept ") +
               "only until the game ends");
    return openInMemory();
  }
  auto state = std::make_unique<State>();
  state->folder = folder;
  if (!state->connect()) {
    // Progress already on disk is still played with, even when none can be added.
    std::error_code code;
    if (std::filesystem::is_regular_file(state->file(), code)) {
      state->adopt(ProgressDatabase::readOnly(state->file()));
    }
  }
  return std::unique_ptr<ProgressStore>(new ProgressStore(std::move(state)));
}

std::unique_ptr<ProgressStore> ProgressStore::openInMemory() {
  return std::unique_ptr<ProgressStore>(new ProgressStore(std::make_unique<State>()));
}

std::filesystem::path ProgressStore::defaultFolder(std::string_view applicationName) {
  return userFolder("XDG_DATA_HOME", ".local/share", applicationName);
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
  state_->write({{std::string(key), value}});
}

void ProgressStore::setInts(const std::vector<IntEntry>& entries) {
  std::vector<StoredEntry> stored;
  stored.reserve(entries.size());
  for (const IntEntry& entry : entries) {
    stored.push_back({entry.key, entry.value});
  }
  state_->write(stored);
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
  state_->write({{std::string(key), std::string(value)}});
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
