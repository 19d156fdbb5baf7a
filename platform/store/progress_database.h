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

  struct Written {
    Problem problem = Problem::none;
    std::string reason;
  };

  // The entries of a store that can be read but not written (a read-only folder or file):
  // what is on disk is still played with. Empty when the file cannot even be read.
  static std::vector<StoredEntry> readOnly(const std::filesystem::path& file);

  // Commits every entry in one transaction, each replacing whatever its key held: after a
  // crash or a kill either all of them are on disk or none is.
  Written write(const std::vector<StoredEntry>& entries);
  void checkpoint();
  // False once the file, or its journal, is no longer the one this store wrote: removed,
  // replaced, or changed by something else. Writing on would keep nothing.
  bool inPlace() const;
  // Closes the connection without folding the journal into a file that is no longer ours.
  void abandon();
  const std::filesystem::path& file() const { return file_; }

 private:
  struct FileIdentity {
    bool present = false;
    unsigned long long device = 0, inode = 0, size = 0;
    long long modifiedSeconds = 0, modifiedNanoseconds = 0;
  };

  ProgressDatabase(sqlite3* connection, std::filesystem::path file);
  static FileIdentity identityOf(const std::filesystem::path& file);
  // Taken after every change this store makes, so the next write can tell a change of another's.
  void rememberIdentity();
  std::filesystem::path journal() const;

  sqlite3* connection_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  std::filesystem::path file_;
  FileIdentity fileIdentity_;
  FileIdentity journalIdentity_;
};

// Renames a damaged store file, with its journal files, to `<file>.damaged-<N>` for the first N
// not yet used. Returns the new name, or an empty path when the rename failed.
std::filesystem::path setAsideDamagedFile(const std::filesystem::path& file, std::string& error);

}  // namespace platform
