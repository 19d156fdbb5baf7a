#pragma once

// The SQLite file behind a progress store: one row per key, with the kind of value it holds.
// Private to platform/store.

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace platform {

using StoredValue = std::variant<int, std::string>;

struct StoredEntry {
  std::string key;
  StoredValue value;
};

class ProgressDatabase {
 public:
  enum class Problem {
    none,
    // The file exists but is not a store we can use: it must be set aside.
    damaged,
    // The file cannot be opened or written at all (permissions, full disk, locked).
    unavailable,
  };

  struct Opened {
    std::unique_ptr<ProgressDatabase> database;
    std::vector<StoredEntry> entries;
    Problem problem = Problem::none;
    std::string reason;
  };

  static Opened open(const std::filesystem::path& file);

  ~ProgressDatabase();
  ProgressDatabase(const ProgressDatabase&) = delete;
  ProgressDatabase& operator=(const ProgressDatabase&) = delete;

  // Commits one value under `key`, replacing whatever the key held. False after an error line.
  bool write(std::string_view key, const StoredValue& value);
  void checkpoint();
  const std::filesystem::path& file() const { return file_; }

 private:
  ProgressDatabase(sqlite3* connection, std::filesystem::path file);

  sqlite3* connection_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  std::filesystem::path file_;
};

// Renames a damaged store file, with its journal files, to `<file>.damaged-<N>` for the first N
// not yet used. Returns the new name, or an empty path when the rename failed.
std::filesystem::path setAsideDamagedFile(const std::filesystem::path& file, std::string& error);

}  // namespace platform
