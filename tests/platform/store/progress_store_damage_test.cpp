/*
 * Puts files of various kinds in the store's place and checks what opening makes of them. An
 * unusable file must be moved aside byte for byte with a single warning, and a fresh store must
 * take its place and keep its values over a reopen. An empty file and a file with a few odd rows
 * are not damage and stay where they are. The tests count log lines exactly, so the shared log is
 * cleared before each one, and a store is closed before its file is opened again.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <functional>
#include <string>

#include "platform/core/log.h"
#include "platform/store/progress_store.h"
#include "tests/platform/store/temp_folder.h"

namespace platform {
namespace {

using testing::TempFolder;

// A failed assertion here returns from this helper only; the calling test is marked as failed but
// carries on.
void createDatabase(const std::filesystem::path& file, const char* sql) {
  sqlite3* connection = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &connection), SQLITE_OK);
  char* error = nullptr;
  const int status = sqlite3_exec(connection, sql, nullptr, nullptr, &error);
  // Copied before sqlite3_free releases the text, because the assertion below still prints it. The
  // connection is also closed before that assertion, so a failed statement does not leave the file
  // open.
  const std::string message = error != nullptr ? error : "";
  sqlite3_free(error);
  sqlite3_close(connection);
  ASSERT_EQ(status, SQLITE_OK) << message;
}

// Fills 8192 bytes with a repeatable pattern. The step of 31 is odd, so all 256 byte values appear
// before the pattern repeats, and two different seeds such as 'a' and 'b' differ at every
// position, which lets a test tell their files apart.
std::string garbage(char seed) {
  std::string bytes;
  for (int i = 0; i < 8192; ++i) {
    bytes.push_back(static_cast<char>(seed + i * 31));
  }
  return bytes;
}

// Three pages of a store that spans a dozen.
constexpr std::uintmax_t kTruncatedSize = 3 * 4096;

// The 300 texts of 100 characters make the file far longer than the truncated size. The store is
// destroyed on return, so callers change a file that it no longer holds.
void fillStore(const TempFolder& folder) {
  auto store = ProgressStore::open(folder.path());
  for (int i = 0; i < 300; ++i) {
    store->setString("key" + std::to_string(i), std::string(100, 'x'));
  }
}

// Cut short, as an interrupted copy or a full disk would leave it.
void writeTruncatedStore(const TempFolder& folder) {
  fillStore(folder);
  std::filesystem::resize_file(folder.storeFile(), kTruncatedSize);
}

// Path += appends without a separator, so the result is a sibling of the store file whose name
// ends in ".damaged-1" for number 1.
std::filesystem::path asideFile(const TempFolder& folder, int number) {
  auto aside = folder.storeFile();
  aside += ".damaged-" + std::to_string(number);
  return aside;
}

std::vector<LogLine> linesOf(LogLevel level) {
  std::vector<LogLine> found;
  for (const LogLine& line : Log::lines()) {
    if (line.level == level) {
      found.push_back(line);
    }
  }
  return found;
}

// The name also becomes the last part of the test's name, so it may hold only letters, digits and
// underscores.
struct DamageCase {
  const char* name;
  std::function<void(const TempFolder&)> damage;
};

// GoogleTest finds this by argument lookup and prints the name; without it a failure would show
// the raw bytes of the struct.
void PrintTo(const DamageCase& damageCase, std::ostream* stream) {
  *stream << damageCase.name;
}

class DamagedStoreTest : public ::testing::TestWithParam<DamageCase> {
 protected:
  void SetUp() override { Log::clear(); }
  TempFolder folder;
};

TEST_P(DamagedStoreTest, IsSetAsideWithOneWarningAndAFreshStoreWorks) {
  GetParam().damage(folder);
  // Read before the store is opened, since opening moves the file away.
  const std::string damagedBytes = testing::readFile(folder.storeFile());

  auto store = ProgressStore::open(folder.path());
  ASSERT_TRUE(store->isPersistent());
  const auto warnings = linesOf(LogLevel::warning);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].text.find(folder.storeFile().string()), std::string::npos);
  EXPECT_NE(warnings[0].text.find(asideFile(folder, 1).string()), std::string::npos);
  EXPECT_TRUE(linesOf(LogLevel::error).empty());
  // Compared inside EXPECT_TRUE so that a mismatch prints the short message and not kilobytes of
  // binary data.
  EXPECT_TRUE(testing::readFile(asideFile(folder, 1)) == damagedBytes)
      << "the set-aside file differs from the damaged one";

  // Nothing is salvaged: the truncated store was filled with a "key0" and the mismatched index
  // case has a readable row of that name, yet the fresh store must not know it.
  EXPECT_FALSE(store->hasKey("key0"));
  store->setInt("LevelNumber", 4);
  store.reset();
  auto reopened = ProgressStore::open(folder.path());
  EXPECT_EQ(reopened->getInt("LevelNumber"), 4);
  // Still the one warning from the first open, so the reopened file was accepted as it stood.
  EXPECT_EQ(linesOf(LogLevel::warning).size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Damage, DamagedStoreTest,
    ::testing::Values(DamageCase{"GarbageBytes",
                                 [](const TempFolder& folder) {
                                   testing::writeFile(folder.storeFile(), garbage('a'));
                                 }},
                      DamageCase{"Truncated", writeTruncatedStore},
                      DamageCase{"ProgressTableOfAnotherLayout",
                                 [](const TempFolder& folder) {
                                   // The table has the expected name but neither a key nor a kind
                                   // column, so finding a table called progress is not enough to
                                   // accept a file.
                                   createDatabase(folder.storeFile(),
                                                  "CREATE TABLE progress (name TEXT, value BLOB);"
                                                  "INSERT INTO progress VALUES ('key0', x'00');");
                                 }},
                      // The quick check passes this file; a write through the index that
                      // disagrees with its table would be lost at the next start.
                      DamageCase{"IndexThatDisagreesWithItsTable",
                                 [](const TempFolder& folder) {
                                   // The index is built over kind, so its entries hold 0 for both
                                   // rows. The edited schema then claims it covers int_value,
                                   // where the rows hold 5 and 6. The change is in the file once
                                   // this connection closes, and the next one to open it reads the
                                   // altered definition.
                                   createDatabase(
                                       folder.storeFile(),
                                       "CREATE TABLE progress (key TEXT PRIMARY KEY NOT NULL, "
                                       "kind INTEGER NOT NULL, int_value INTEGER, text_value "
                                       "TEXT);"
                                       "CREATE INDEX by_kind ON progress (kind);"
                                       "INSERT INTO progress VALUES ('key0', 0, 5, NULL);"
                                       "INSERT INTO progress VALUES ('key1', 0, 6, NULL);"
                                       "PRAGMA writable_schema = ON;"
                                       "UPDATE sqlite_master SET sql = 'CREATE INDEX by_kind ON "
                                       "progress (int_value)' WHERE name = 'by_kind';");
                                 }},
                      DamageCase{"AnotherProgramsDatabase",
                                 [](const TempFolder& folder) {
                                   // An intact SQLite file, but without a progress table. It is
                                   // set aside whole, and no table is added to someone else's
                                   // data.
                                   createDatabase(
                                       folder.storeFile(),
                                       "CREATE TABLE photos (id INTEGER PRIMARY KEY, key0 TEXT);"
                                       "INSERT INTO photos VALUES (1, 'holiday');");
                                 }}),
    [](const ::testing::TestParamInfo<DamageCase>& info) { return info.param.name; });

class StoreFileTest : public ::testing::Test {
 protected:
  void SetUp() override { Log::clear(); }
  TempFolder folder;
};

TEST_F(StoreFileTest, ASecondDamageNeverOverwritesTheFirstSetAsideFile) {
  testing::writeFile(folder.storeFile(), garbage('a'));
  // The temporary store lives until the end of this statement, so the fresh file is closed again
  // before the next line overwrites it with the second garbage.
  ProgressStore::open(folder.path())->setInt("first", 1);
  testing::writeFile(folder.storeFile(), garbage('b'));
  auto store = ProgressStore::open(folder.path());

  EXPECT_TRUE(testing::readFile(asideFile(folder, 1)) == garbage('a'));
  EXPECT_TRUE(testing::readFile(asideFile(folder, 2)) == garbage('b'));
  EXPECT_EQ(linesOf(LogLevel::warning).size(), 2u);
  EXPECT_FALSE(store->hasKey("first"));
  store->setInt("second", 2);
  store.reset();
  EXPECT_EQ(ProgressStore::open(folder.path())->getInt("second"), 2);
}

// The journal of a database that is set aside belongs to it; left in place, it would be
// replayed into the fresh store and bring back pages of the damaged file.
TEST_F(StoreFileTest, TheJournalOfADamagedFileGoesAsideWithIt) {
  // The path is taken by value, so += changes a copy and the caller's path stays as it was.
  auto wal = [](std::filesystem::path file) { return file += "-wal"; };
  TempFolder saved;
  fillStore(folder);
  {
    auto store = ProgressStore::open(folder.path());
    store->setInt("late", 1);
    // Copied while the store is open, because SQLite normally folds the journal into the database
    // and deletes it when the last connection closes. At this moment it holds the write of "late".
    std::filesystem::copy_file(wal(folder.storeFile()), wal(saved.storeFile()));
  }
  std::filesystem::resize_file(folder.storeFile(), kTruncatedSize);
  // Put back only after the file was cut, which leaves a damaged database beside a journal that
  // still carries "late".
  std::filesystem::copy_file(wal(saved.storeFile()), wal(folder.storeFile()));
  const std::string journalBytes = testing::readFile(wal(folder.storeFile()));

  auto store = ProgressStore::open(folder.path());
  ASSERT_TRUE(store->isPersistent());
  ASSERT_EQ(linesOf(LogLevel::warning).size(), 1u);
  EXPECT_TRUE(testing::readFile(wal(asideFile(folder, 1))) == journalBytes);
  EXPECT_FALSE(store->hasKey("late"));
  EXPECT_FALSE(store->hasKey("key0"));
  store->setInt("fresh", 1);
  store.reset();
  auto reopened = ProgressStore::open(folder.path());
  EXPECT_EQ(reopened->getInt("fresh"), 1);
  // Checked again after a reopen, since a journal left in place could also be replayed at this
  // later start.
  EXPECT_FALSE(reopened->hasKey("late"));
  EXPECT_EQ(linesOf(LogLevel::warning).size(), 1u);
}

TEST_F(StoreFileTest, AnEmptyFileIsAFreshStoreNotDamage) {
  testing::writeFile(folder.storeFile(), "");
  auto store = ProgressStore::open(folder.path());
  ASSERT_TRUE(store->isPersistent());
  // No line of any level is expected, not merely no warning: SQLite takes a file of zero bytes as
  // an empty database.
  EXPECT_TRUE(Log::lines().empty());
  store->setInt("a", 1);
  store.reset();
  EXPECT_EQ(ProgressStore::open(folder.path())->getInt("a"), 1);
}

TEST_F(StoreFileTest, RowsOfAShapeTheGameNeverWritesAreSkippedWithOneWarning) {
  // SQLite keeps 'five' as text in an INTEGER column because it cannot be converted, and
  // 9000000000 is above 2147483647, the largest 32-bit int. A BLOB and a TEXT with equal bytes are
  // different values to the primary key, so both 'good int' rows can be inserted.
  createDatabase(folder.storeFile(),
                 "CREATE TABLE progress (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL,"
                 " int_value INTEGER, text_value TEXT);"
                 // The same bytes as a key, stored as a BLOB before it: read, it would shadow
                 // the key.
                 "INSERT INTO progress VALUES (CAST('good int' AS BLOB), 0, 99, NULL);"
                 "INSERT INTO progress VALUES ('good int', 0, 5, NULL);"
                 "INSERT INTO progress VALUES ('good text', 1, NULL, 'Jeep');"
                 "INSERT INTO progress VALUES ('unknown kind', 7, 5, 'x');"
                 "INSERT INTO progress VALUES ('int held as text', 0, 'five', NULL);"
                 "INSERT INTO progress VALUES ('too large', 0, 9000000000, NULL);"
                 "INSERT INTO progress VALUES ('text missing', 1, NULL, NULL);");
  auto store = ProgressStore::open(folder.path());
  EXPECT_EQ(store->getInt("good int"), 5);
  EXPECT_EQ(store->getString("good text"), "Jeep");
  for (const char* key : {"unknown kind", "int held as text", "too large", "text missing"}) {
    EXPECT_FALSE(store->hasKey(key)) << key;
  }
  // Five rows are skipped, the BLOB key among them, but the log gets one line for the whole file.
  EXPECT_EQ(linesOf(LogLevel::warning).size(), 1u);
  EXPECT_FALSE(std::filesystem::exists(asideFile(folder, 1)));
  // A skipped key can be written again; the new row replaces the odd one.
  store->setInt("unknown kind", 8);
  store.reset();
  EXPECT_EQ(ProgressStore::open(folder.path())->getInt("unknown kind"), 8);
}

}  // namespace
}  // namespace platform
