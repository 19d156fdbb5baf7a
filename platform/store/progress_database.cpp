#include "platform/store/progress_database.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <limits>
#include <system_error>

#include "platform/core/log.h"
#include "platform/store/store_folder.h"

namespace platform {
namespace {

// The kind column keeps an integer and a text apart, so a key read as the wrong kind can tell.
constexpr int kIntegerKind = 0;
constexpr int kTextKind = 1;

// The game is the only user of its file and holds it for the whole run (exclusive locking);
// another copy of the game still running is waited for only this long at each attempt.
constexpr int kBusyTimeoutMilliseconds = 200;

constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS progress ("
    "key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, int_value INTEGER, text_value TEXT)";
constexpr const char* kSelectAll = "SELECT key, kind, int_value, text_value FROM progress";
// Holding the lock from the first read to the close keeps the journal's index in the process's
// own memory: no "-shm" file is made or mapped, so none left read-only can crash the game.
constexpr const char* kExclusiveLocking = "PRAGMA locking_mode = EXCLUSIVE";
// The full check: the quick one passes a file whose index disagrees with its table, and a
// write through that index would be lost. The file is small, so it costs little.
constexpr const char* kIntegrityCheck = "PRAGMA integrity_check";
constexpr const char* kBegin = "BEGIN IMMEDIATE";
constexpr const char* kCommit = "COMMIT";
constexpr const char* kRollback = "ROLLBACK";
constexpr const char* kUpsert =
    "INSERT INTO progress (key, kind, int_value, text_value) VALUES (?1, ?2, ?3, ?4) "
    "ON CONFLICT (key) DO UPDATE SET kind = excluded.kind, int_value = excluded.int_value, "
    "text_value = excluded.text_value";
constexpr const char* kHasProgressTable =
    "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = 'progress'";
constexpr const char* kHasOtherTables =
    "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name <> 'progress' "
    "AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\'";

constexpr const char* kDamagedSuffix = ".damaged-";
// Where a fresh file is laid out before it is moved under its own name.
constexpr const char* kFreshSuffix = ".new";
// Journal files that belong to the database; a stale one must never meet a fresh database.
constexpr const char* kJournalSuffixes[] = {"-wal", "-journal"};
constexpr const char* kSharedMemorySuffix = "-shm";

class Statement {
 public:
  Statement(sqlite3* connection, const char* sql) {
    status_ = sqlite3_prepare_v2(connection, sql, -1, &statement_, nullptr);
  }
  ~Statement() { sqlite3_finalize(statement_); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  bool prepared() const { return status_ == SQLITE_OK; }
  int status() const { return status_; }
  sqlite3_stmt* get() const { return statement_; }

 private:
  sqlite3_stmt* statement_ = nullptr;
  int status_ = SQLITE_OK;
};

ProgressDatabase::Problem problemOf(int status) {
  switch (status & 0xff) {
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
      return ProgressDatabase::Problem::damaged;
    default:
      return ProgressDatabase::Problem::unavailable;
  }
}

ProgressDatabase::Opened failure(ProgressDatabase::Problem problem, std::string reason) {
  ProgressDatabase::Opened opened;
  opened.problem = problem;
  opened.reason = std::move(reason);
  return opened;
}

ProgressDatabase::Opened failure(sqlite3* connection, int status) {
  return failure(problemOf(status), sqlite3_errmsg(connection));
}

// Runs a query of one row and one column; the status is SQLITE_ROW when `text` was filled.
int queryOne(sqlite3* connection, const char* sql, std::string& text) {
  Statement statement(connection, sql);
  if (!statement.prepared()) {
    return statement.status();
  }
  const int status = sqlite3_step(statement.get());
  if (status == SQLITE_ROW) {
    const auto* value = reinterpret_cast<const char*>(sqlite3_column_text(statement.get(), 0));
    text = value != nullptr ? value : "";
  }
  return status;
}

std::string columnText(sqlite3_stmt* statement, int column) {
  const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
  const int size = sqlite3_column_bytes(statement, column);
  return bytes != nullptr ? std::string(bytes, static_cast<std::size_t>(size)) : std::string();
}

// False for a row a hand edit or another program left in a shape the game never writes. A key
// that is not a text (a BLOB of the same bytes) would shadow the real key: it is damage.
bool readEntry(sqlite3_stmt* statement, StoredEntry& entry) {
  if (sqlite3_column_type(statement, 0) != SQLITE_TEXT) {
    return false;
  }
  entry.key = columnText(statement, 0);
  const int kind = sqlite3_column_int(statement, 1);
  if (kind == kIntegerKind && sqlite3_column_type(statement, 2) == SQLITE_INTEGER) {
    const sqlite3_int64 value = sqlite3_column_int64(statement, 2);
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) {
      return false;
    }
    entry.value = static_cast<int>(value);
    return true;
  }
  if (kind == kTextKind && sqlite3_column_type(statement, 3) != SQLITE_NULL) {
    entry.value = columnText(statement, 3);
    return true;
  }
  return false;
}

// SQLite binds a null pointer as NULL, and an empty key is still a key.
const char* bytesOf(std::string_view text) {
  return text.data() != nullptr ? text.data() : "";
}

// Every usable row of the file into `entries`; false when the file could not be read through.
bool readAll(const char* name, int flags, std::vector<StoredEntry>& entries) {
  sqlite3* connection = nullptr;
  int status = sqlite3_open_v2(name, &connection, flags, nullptr);
  if (status == SQLITE_OK) {
    Statement select(connection, kSelectAll);
    status = select.status();
    while (select.prepared() && (status = sqlite3_step(select.get())) == SQLITE_ROW) {
      StoredEntry entry;
      if (readEntry(select.get(), entry)) {
        entries.push_back(std::move(entry));
      }
    }
  }
  sqlite3_close(connection);
  return status == SQLITE_DONE;
}

// The file as a URI that tells SQLite nothing will change it while it is read; the characters
// a URI gives a meaning are escaped.
std::string immutableUri(const std::filesystem::path& file) {
  std::string uri = "file:";
  for (char c : file.string()) {
    switch (c) {
      case '%':
        uri += "%25";
        break;
      case '?':
        uri += "%3f";
        break;
      case '#':
        uri += "%23";
        break;
      default:
        uri += c;
    }
  }
  return uri + "?immutable=1";
}

// Flushes what the file or folder at `path` holds to the disk; false when it cannot.
bool syncToDisk(const std::filesystem::path& path, int flags) {
  const int descriptor = ::open(path.c_str(), flags);
  if (descriptor < 0) {
    return false;
  }
  const bool synced = ::fsync(descriptor) == 0;
  ::close(descriptor);
  return synced;
}

void removeWithJournals(const std::filesystem::path& file) {
  std::error_code code;
  std::filesystem::remove(file, code);
  for (const char* suffix : kJournalSuffixes) {
    std::filesystem::path journal = file;
    std::filesystem::remove(journal += suffix, code);
  }
}

// A store file that is not there yet is laid out beside its place with no wait for the disk at
// each step, synced once and moved under its name: two waits for the disk in place of eight, and
// a run stopped meanwhile leaves no half-made file under the store's name. False, with nothing
// left behind, when any step fails; the file is then made in place as before.
bool layOutFresh(const std::filesystem::path& file) {
  std::filesystem::path fresh = file;
  fresh += kFreshSuffix;
  removeWithJournals(fresh);
  sqlite3* connection = nullptr;
  int status = sqlite3_open_v2(fresh.c_str(), &connection,
                               SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  const std::string layout = std::string("PRAGMA synchronous = OFF; PRAGMA journal_mode = ") +
                             storeJournalMode() + "; " + kCreateTable;
  if (status == SQLITE_OK) {
    status = sqlite3_exec(connection, layout.c_str(), nullptr, nullptr, nullptr);
  }
  // Closing folds the journal into the file itself.
  if (sqlite3_close(connection) != SQLITE_OK) {
    status = SQLITE_ERROR;
  }
  std::error_code code;
  if (status == SQLITE_OK && syncToDisk(fresh, O_RDONLY)) {
    std::filesystem::rename(fresh, file, code);
    if (!code &&
        syncToDisk(file.parent_path().empty() ? "." : file.parent_path(), O_RDONLY | O_DIRECTORY)) {
      return true;
    }
  }
  removeWithJournals(fresh);
  return false;
}

}  // namespace

ProgressDatabase::ProgressDatabase(sqlite3* connection, std::filesystem::path file)
    : connection_(connection), file_(std::move(file)) {}

ProgressDatabase::~ProgressDatabase() {
  sqlite3_finalize(upsert_);
  sqlite3_close(connection_);
}

ProgressDatabase::Opened ProgressDatabase::open(const std::filesystem::path& file) {
  std::error_code missing;
  if (!std::filesystem::exists(file, missing) && !missing) {
    layOutFresh(file);
  }
  sqlite3* connection = nullptr;
  const int openStatus = sqlite3_open_v2(file.c_str(), &connection,
                                         SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  // From here the database owns the connection, so every early return closes it.
  std::unique_ptr<ProgressDatabase> database(new ProgressDatabase(connection, file));
  if (openStatus != SQLITE_OK) {
    return failure(connection, openStatus);
  }
  sqlite3_extended_result_codes(connection, 1);
  sqlite3_busy_timeout(connection, kBusyTimeoutMilliseconds);
  // Closing would otherwise fold a journal found beside the file into it, changing a file that
  // may be about to be set aside.
  sqlite3_db_config(connection, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  std::string answer;
  int status = queryOne(connection, kExclusiveLocking, answer);
  if (status != SQLITE_ROW) {
    return failure(connection, status);
  }

  // Everything is checked before anything is written, so a file that is not ours is set aside
  // exactly as it was found.
  status = queryOne(connection, kIntegrityCheck, answer);
  if (status != SQLITE_ROW) {
    return failure(connection, status);
  }
  if (answer != "ok") {
    return failure(Problem::damaged, "integrity check: " + answer);
  }

  status = queryOne(connection, kHasProgressTable, answer);
  if (status != SQLITE_ROW) {
    return failure(connection, status);
  }
  if (answer == "0") {
    status = queryOne(connection, kHasOtherTables, answer);
    if (status != SQLITE_ROW) {
      return failure(connection, status);
    }
    // Someone else's database under our name: keep it intact rather than add to it.
    if (answer != "0") {
      return failure(Problem::damaged, "holds other tables and no progress table");
    }
    status = sqlite3_exec(connection, kCreateTable, nullptr, nullptr, nullptr);
    if (status != SQLITE_OK) {
      return failure(connection, status);
    }
  }

  Opened opened;
  Statement select(connection, kSelectAll);
  if (!select.prepared()) {
    return failure(Problem::damaged,
                   std::string("unexpected layout: ") + sqlite3_errmsg(connection));
  }
  status = sqlite3_prepare_v2(connection, kUpsert, -1, &database->upsert_, nullptr);
  if (status != SQLITE_OK) {
    return failure(Problem::damaged,
                   std::string("unexpected layout: ") + sqlite3_errmsg(connection));
  }
  status = queryOne(connection,
                    (std::string("PRAGMA journal_mode = ") + storeJournalMode()).c_str(), answer);
  if (status != SQLITE_ROW) {
    return failure(connection, status);
  }
  status = sqlite3_exec(connection, "PRAGMA synchronous = FULL", nullptr, nullptr, nullptr);
  if (status != SQLITE_OK) {
    return failure(connection, status);
  }
  int skipped = 0;
  while ((status = sqlite3_step(select.get())) == SQLITE_ROW) {
    StoredEntry entry;
    if (readEntry(select.get(), entry)) {
      opened.entries.push_back(std::move(entry));
    } else {
      ++skipped;
    }
  }
  if (status != SQLITE_DONE) {
    return failure(connection, status);
  }
  if (skipped > 0) {
    Log::warning("progress store: " + file.string() + ": skipped " + std::to_string(skipped) +
                 " entries of a kind the game never writes");
  }
  sqlite3_db_config(connection, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
  database->rememberIdentity();
  opened.database = std::move(database);
  return opened;
}

std::vector<StoredEntry> ProgressDatabase::readOnly(const std::filesystem::path& file) {
  std::vector<StoredEntry> entries;
  if (readAll(file.c_str(), SQLITE_OPEN_READONLY, entries)) {
    return entries;
  }
  // Reading a journalled file needs its journal files beside it, which a folder that cannot
  // be written cannot give; read as unchanging, the file still yields what it holds itself.
  entries.clear();
  readAll(immutableUri(file).c_str(), SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, entries);
  return entries;
}

ProgressDatabase::Written ProgressDatabase::write(const std::vector<StoredEntry>& entries) {
  int status = sqlite3_exec(connection_, kBegin, nullptr, nullptr, nullptr);
  for (auto entry = entries.begin(); status == SQLITE_OK && entry != entries.end(); ++entry) {
    const std::string& key = entry->key;
    sqlite3_bind_text(upsert_, 1, bytesOf(key), static_cast<int>(key.size()), SQLITE_STATIC);
    if (const int* number = std::get_if<int>(&entry->value)) {
      sqlite3_bind_int(upsert_, 2, kIntegerKind);
      sqlite3_bind_int(upsert_, 3, *number);
      sqlite3_bind_null(upsert_, 4);
    } else {
      const std::string& text = std::get<std::string>(entry->value);
      sqlite3_bind_int(upsert_, 2, kTextKind);
      sqlite3_bind_null(upsert_, 3);
      sqlite3_bind_text(upsert_, 4, bytesOf(text), static_cast<int>(text.size()), SQLITE_STATIC);
    }
    status = sqlite3_step(upsert_) == SQLITE_DONE ? SQLITE_OK : sqlite3_errcode(connection_);
    sqlite3_reset(upsert_);
    sqlite3_clear_bindings(upsert_);
  }
  if (status == SQLITE_OK) {
    status = sqlite3_exec(connection_, kCommit, nullptr, nullptr, nullptr);
  }
  Written written;
  if (status == SQLITE_OK) {
    storeWriteCommitted();
  } else {
    written.problem = problemOf(status);
    written.reason = sqlite3_errmsg(connection_);
    if (!sqlite3_get_autocommit(connection_)) {
      sqlite3_exec(connection_, kRollback, nullptr, nullptr, nullptr);
    }
  }
  rememberIdentity();
  return written;
}

void ProgressDatabase::checkpoint() {
  const int status =
      sqlite3_wal_checkpoint_v2(connection_, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
  if (status != SQLITE_OK) {
    Log::warning("progress store: " + file_.string() +
                 ": journal not folded in: " + sqlite3_errmsg(connection_));
  }
  rememberIdentity();
}

ProgressDatabase::FileIdentity ProgressDatabase::identityOf(const std::filesystem::path& file) {
  struct stat status {};
  FileIdentity identity;
  if (::stat(file.c_str(), &status) != 0) {
    return identity;
  }
  identity.present = true;
  identity.device = status.st_dev;
  identity.inode = status.st_ino;
  identity.size = static_cast<unsigned long long>(status.st_size);
  identity.modifiedSeconds = status.st_mtim.tv_sec;
  identity.modifiedNanoseconds = status.st_mtim.tv_nsec;
  return identity;
}

std::filesystem::path ProgressDatabase::journal() const {
  std::filesystem::path journal = file_;
  return journal += kJournalSuffixes[0];
}

void ProgressDatabase::rememberIdentity() {
  fileIdentity_ = identityOf(file_);
  journalIdentity_ = identityOf(journal());
}

bool ProgressDatabase::inPlace() const {
  FileIdentity file = identityOf(file_);
  bool sameFile = file.present && file.device == fileIdentity_.device &&
                  file.inode == fileIdentity_.inode && file.size == fileIdentity_.size &&
                  file.modifiedSeconds == fileIdentity_.modifiedSeconds &&
                  file.modifiedNanoseconds == fileIdentity_.modifiedNanoseconds;
  if (!sameFile) {
    return false;
  }
  // The journal grows with every write, so only its being the same file is compared; one
  // removed under the game would take the writes since the last save with it.
  if (!journalIdentity_.present) {
    return true;
  }
  FileIdentity journal = identityOf(this->journal());
  return journal.present && journal.device == journalIdentity_.device &&
         journal.inode == journalIdentity_.inode;
}

void ProgressDatabase::abandon() {
  sqlite3_db_config(connection_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  sqlite3_finalize(upsert_);
  upsert_ = nullptr;
  sqlite3_close(connection_);
  connection_ = nullptr;
}

std::filesystem::path setAsideDamagedFile(const std::filesystem::path& file, std::string& error) {
  std::error_code code;
  std::filesystem::path aside;
  for (int number = 1;; ++number) {
    aside = file;
    aside += kDamagedSuffix + std::to_string(number);
    if (!std::filesystem::exists(aside, code) && !code) {
      break;
    }
    if (code) {
      error = code.message();
      return {};
    }
  }
  std::filesystem::rename(file, aside, code);
  if (code) {
    error = code.message();
    return {};
  }
  for (const char* suffix : kJournalSuffixes) {
    std::filesystem::path journal = file;
    journal += suffix;
    if (!std::filesystem::exists(journal, code)) {
      continue;
    }
    std::filesystem::path journalAside = aside;
    journalAside += suffix;
    std::filesystem::rename(journal, journalAside, code);
    if (code && !std::filesystem::remove(journal, code)) {
      error = "cannot move " + journal.string() + ": " + code.message();
      return {};
    }
  }
  std::filesystem::path sharedMemory = file;
  sharedMemory += kSharedMemorySuffix;
  std::filesystem::remove(sharedMemory, code);
  return aside;
}

}  // namespace platform
