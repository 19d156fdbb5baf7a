#pragma once

// The progress store: integers and texts under text keys that survive the end of the program.
// Reads come from memory; every write goes straight to a SQLite file and is durable when the
// call returns, so a killed process or a crash loses nothing that was written. Storage that
// refuses a write (a full disk, a read-only folder, a file removed under the game) costs no
// value: the game plays on with memory, says once why it cannot save, and writes all of memory
// at the next write the storage takes.

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct IntEntry {
  std::string key;
  int value = 0;
};

class ProgressStore {
 public:
  static constexpr std::string_view kFileName = "progress.db";

  // Opens `progress.db` in `folder`, creating the folder and the file when missing. A file that
  // is not a usable store is set aside with a warning and a fresh one is started; storage that
  // cannot be written gives a store that plays from memory (with what could be read from the
  // file) and tries the storage again at each write, after one error line. Never fails.
  static std::unique_ptr<ProgressStore> open(const std::filesystem::path& folder);
  // An empty store that lives only as long as the program.
  static std::unique_ptr<ProgressStore> openInMemory();
  // `$XDG_DATA_HOME/<applicationName>`, else `~/.local/share/<applicationName>`; empty when
  // neither is known. Not created here: `open` creates it.
  static std::filesystem::path defaultFolder(std::string_view applicationName);

  ~ProgressStore();
  ProgressStore(const ProgressStore&) = delete;
  ProgressStore& operator=(const ProgressStore&) = delete;

  // A key holds one value, integer or text; the last write decides which. Reading a key as the
  // other kind gives the default, as reading an absent key does.
  int getInt(std::string_view key, int defaultValue = 0) const;
  void setInt(std::string_view key, int value);
  // Values that belong together, written in one transaction: after a kill either all of them
  // are on disk or none is.
  void setInts(const std::vector<IntEntry>& entries);
  std::string getString(std::string_view key, std::string_view defaultValue = {}) const;
  void setString(std::string_view key, std::string_view value);
  // True when the key has ever been written, as either kind.
  bool hasKey(std::string_view key) const;
  // Writes are already durable; this folds the write-ahead journal into the database file.
  void save();

  // False while the store has no file open: kept only in memory, or the storage refuses it.
  bool isPersistent() const;
  // The database file; empty for a store kept only in memory.
  const std::filesystem::path& file() const;

 private:
  struct State;
  explicit ProgressStore(std::unique_ptr<State> state);

  std::unique_ptr<State> state_;
};

}  // namespace platform
