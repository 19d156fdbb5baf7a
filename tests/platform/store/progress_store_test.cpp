/*
 * Checks what a progress store promises its callers: values, their kinds and unusual keys come
 * back from the file, even after the process is killed, and a store without a usable folder works
 * from memory. Most tests write through one store, let it go, and open a second one on the same
 * temporary folder, so the answers come from disk and not from the first store's memory. Others
 * look past the store at the folder, the journal mode or a copy of the file. The default folder
 * tests change the process environment and put it back.
 */
#include "platform/store/progress_store.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "tests/platform/store/temp_folder.h"

namespace platform {
namespace {

using testing::TempFolder;

class ProgressStoreTest : public ::testing::Test {
 protected:
  void SetUp() override { Log::clear(); }

  // Each call opens a new store on the same folder, so a test that wants to read back from disk
  // lets the earlier store go first.
  std::unique_ptr<ProgressStore> open() { return ProgressStore::open(folder.path()); }

  // Looks at every line logged since SetUp cleared the log, whichever store wrote it.
  bool logHasLevel(LogLevel level) const {
    for (const LogLine& line : Log::lines()) {
      if (line.level == level) {
        return true;
      }
    }
    return false;
  }

  TempFolder folder;
};

TEST_F(ProgressStoreTest, ValuesSurviveANewStoreOnTheSameFolder) {
  {
    auto store = open();
    ASSERT_TRUE(store->isPersistent());
    EXPECT_EQ(store->file(), folder.storeFile());
    store->setInt("LevelNumber", 9);
    store->setInt("Negative", -123456);
    store->setString("Car", "Jeep");
    // Overwrites the 9 from above, so the reopened store must give 10 and not the first value
    // written.
    store->setInt("LevelNumber", 10);
  }
  auto reopened = open();
  EXPECT_EQ(reopened->getInt("LevelNumber"), 10);
  EXPECT_EQ(reopened->getInt("Negative"), -123456);
  EXPECT_EQ(reopened->getString("Car"), "Jeep");
  EXPECT_FALSE(logHasLevel(LogLevel::warning));
  EXPECT_FALSE(logHasLevel(LogLevel::error));
}

TEST_F(ProgressStoreTest, OpeningCreatesMissingFolders) {
  // Two levels are missing, so creating only the last folder would not be enough.
  const auto nested = folder.path() / "data" / "deeper";
  auto store = ProgressStore::open(nested);
  ASSERT_TRUE(store->isPersistent());
  store->setInt("a", 1);
  EXPECT_TRUE(std::filesystem::exists(nested / ProgressStore::kFileName));
}

// Writes the child made before it was killed must all be on disk: nothing may wait in memory
// for a later flush or a clean close.
TEST_F(ProgressStoreTest, AProcessKilledRightAfterItsWritesLosesNone) {
  constexpr int kKeys = 40;
  // Forked before any store is open in this test, because an SQLite connection must not be carried
  // across a fork. The child opens its own.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    auto store = open();
    if (!store->isPersistent()) {
      // _exit skips destructors and GoogleTest's own shutdown, which belong to the parent. Status
      // 3 means the child had no file to write to, and 4 below means the kill did not end it.
      _exit(3);
    }
    for (int i = 0; i < kKeys; ++i) {
      store->setInt("int" + std::to_string(i), i * 7);
      store->setString("text" + std::to_string(i), "value " + std::to_string(i));
    }
    store->setInt("changed", 1);
    store->setString("changed", "now a text");
    // SIGKILL cannot be caught, so neither the store's destructor nor any exit handler runs.
    kill(getpid(), SIGKILL);
    _exit(4);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status)) << "child ended with status " << WEXITSTATUS(status);
  ASSERT_EQ(WTERMSIG(status), SIGKILL);

  auto store = open();
  for (int i = 0; i < kKeys; ++i) {
    // The default of -1 matters for i = 0, whose stored value is 0 * 7 = 0: with the usual default
    // of 0 a lost key would go unnoticed.
    EXPECT_EQ(store->getInt("int" + std::to_string(i), -1), i * 7) << i;
    EXPECT_EQ(store->getString("text" + std::to_string(i)), "value " + std::to_string(i)) << i;
  }
  EXPECT_EQ(store->getString("changed"), "now a text");
  EXPECT_FALSE(logHasLevel(LogLevel::warning));
}

TEST_F(ProgressStoreTest, AbsentKeysGiveTheirDefaults) {
  auto store = open();
  EXPECT_EQ(store->getInt("missing"), 0);
  EXPECT_EQ(store->getInt("missing", 2), 2);
  EXPECT_EQ(store->getString("missing"), "");
  EXPECT_EQ(store->getString("missing", "None"), "None");
  EXPECT_FALSE(store->hasKey("missing"));
  // Stores the same value as the default, so only hasKey can tell this key from an absent one.
  store->setInt("present", 0);
  EXPECT_TRUE(store->hasKey("present"));
}

// One value per key: the last write decides the kind, and reading the other kind gives the
// default. The kind must also come back from the file.
TEST_F(ProgressStoreTest, IntegerAndTextUnderOneKeyLastWriteWins) {
  // Run twice, on the store that took the writes and on one opened from the file. The defaults -1
  // and "d" differ from every value written, so an old value of the other kind would show up.
  auto check = [](const ProgressStore& store) {
    EXPECT_EQ(store.getInt("int then text", -1), -1);
    EXPECT_EQ(store.getString("int then text", "d"), "five");
    EXPECT_EQ(store.getInt("text then int", -1), 6);
    EXPECT_EQ(store.getString("text then int", "d"), "d");
    EXPECT_TRUE(store.hasKey("int then text"));
    EXPECT_TRUE(store.hasKey("text then int"));
  };
  auto store = open();
  store->setInt("int then text", 5);
  store->setString("int then text", "five");
  store->setString("text then int", "six");
  store->setInt("text then int", 6);
  {
    SCOPED_TRACE("same store");
    check(*store);
  }
  store.reset();
  SCOPED_TRACE("reopened");
  check(*open());
}

TEST_F(ProgressStoreTest, KeysAndTextsRoundTripExactly) {
  // Pairs that a careless store would merge stand side by side: "LEVEL01" and "level01" differ in
  // case only, and "nul" is what remains of the ten-byte key if it is cut at its zero byte. Others
  // hold quotes, SQL, a parameter name and wildcards.
  const std::vector<std::string> keys = {
      "",
      "it's",
      "\"quoted\"",
      "'); DROP TABLE progress; --",
      "ключ",
      "🚗 car",
      std::string("nul\0inside", 10),
      "nul",
      " padded ",
      "LEVEL01",
      "level01",
      "?1",
      "%_*",
  };
  {
    auto store = open();
    for (std::size_t i = 0; i < keys.size(); ++i) {
      // A number of its own for each key exposes a merge. "nul\0inside" gets 106 and "nul" gets
      // 107, so if both landed on one row the first would read 107.
      store->setInt(keys[i], static_cast<int>(i) + 100);
      store->setString("text of " + keys[i], "→ " + keys[i] + " ←");
    }
  }
  auto store = open();
  for (std::size_t i = 0; i < keys.size(); ++i) {
    SCOPED_TRACE("key #" + std::to_string(i));
    EXPECT_TRUE(store->hasKey(keys[i]));
    EXPECT_EQ(store->getInt(keys[i]), static_cast<int>(i) + 100);
    EXPECT_EQ(store->getString("text of " + keys[i]), "→ " + keys[i] + " ←");
  }
}

TEST_F(ProgressStoreTest, AFolderThatCannotBeCreatedGivesAWorkingStoreInMemory) {
  // A plain file where the folder should be defeats even a superuser.
  const auto blocked = folder.path() / "blocked";
  // Creating "blocked/data" must fail because its parent is a file, and permissions play no part
  // in that.
  testing::writeFile(blocked, "not a folder");
  auto store = ProgressStore::open(blocked / "data");
  EXPECT_FALSE(store->isPersistent());
  EXPECT_TRUE(store->file().empty());
  EXPECT_TRUE(logHasLevel(LogLevel::error));
  store->setInt("LevelNumber", 3);
  store->setString("Car", "Mustang");
  EXPECT_EQ(store->getInt("LevelNumber"), 3);
  EXPECT_EQ(store->getString("Car"), "Mustang");
  store->save();
}

TEST_F(ProgressStoreTest, InMemoryStoresStartEmptyAndShareNothing) {
  auto first = ProgressStore::openInMemory();
  first->setInt("a", 1);
  // Opened while the first store is still alive, so a database shared between the two would show
  // its key here.
  auto second = ProgressStore::openInMemory();
  EXPECT_FALSE(second->hasKey("a"));
  EXPECT_FALSE(second->isPersistent());
}

// Writes first land in the write-ahead journal; after a save the database file alone holds
// them, so a copy of just that file (as a backup would take) is complete.
// A fresh file is laid out beside its place and moved under its name whole, whatever a stopped
// run left there; it journals as every later open expects.
TEST_F(ProgressStoreTest, AFreshFileArrivesWholeWithNothingLeftBesideIt) {
  // Runs once in a clean folder and once with a half-written ".new" file already there, which must
  // be neither taken for the store nor left behind.
  for (bool leftover : {false, true}) {
    TempFolder fresh;
    std::filesystem::path laidOut = fresh.storeFile();
    laidOut += ".new";
    if (leftover) {
      testing::writeFile(laidOut, "half of a file a stopped run was laying out");
    }
    auto store = ProgressStore::open(fresh.path());
    ASSERT_TRUE(store->isPersistent()) << leftover;
    store->setInt("LEVEL01", 1);
    // Closed before the folder is listed, since an open store may have its journal beside the
    // file.
    store.reset();
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(fresh.path())) {
      names.push_back(entry.path().filename().string());
    }
    EXPECT_EQ(names, std::vector<std::string>{fresh.storeFile().filename().string()}) << leftover;
    sqlite3* connection = nullptr;
    // Opened directly and read-only, so the answer comes from the file and not from settings the
    // store applies. Write-ahead mode is recorded in the database header, so a plain connection
    // sees it too.
    ASSERT_EQ(
        sqlite3_open_v2(fresh.storeFile().c_str(), &connection, SQLITE_OPEN_READONLY, nullptr),
        SQLITE_OK);
    sqlite3_stmt* mode = nullptr;
    sqlite3_prepare_v2(connection, "PRAGMA journal_mode", -1, &mode, nullptr);
    ASSERT_EQ(sqlite3_step(mode), SQLITE_ROW);
    // The text belongs to the statement and is gone after sqlite3_finalize, so it is compared
    // first.
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(mode, 0)), "wal");
    sqlite3_finalize(mode);
    sqlite3_close(connection);
    EXPECT_EQ(ProgressStore::open(fresh.path())->getInt("LEVEL01", -1), 1) << leftover;
  }
}

TEST_F(ProgressStoreTest, SaveLeavesEveryValueInTheDatabaseFileItself) {
  auto store = open();
  store->setInt("a", 1);
  store->setString("b", "two");
  store->save();
  TempFolder copy;
  // The first store is still open and its journal is not copied, so the values can only come from
  // what save() put into the database file.
  std::filesystem::copy_file(folder.storeFile(), copy.storeFile());
  auto copied = ProgressStore::open(copy.path());
  EXPECT_EQ(copied->getInt("a"), 1);
  EXPECT_EQ(copied->getString("b"), "two");
}

// An empty optional means the variable is not set at all, which is a different case from a
// variable set to an empty string.
struct FolderCase {
  const char* name;
  std::optional<std::string> dataHome;
  std::optional<std::string> home;
  std::string expected;
};

void PrintTo(const FolderCase& folderCase, std::ostream* stream) {
  *stream << folderCase.name;
}

// The environment belongs to the whole process, so both variables are saved before each case and
// restored after it, including the state of not being set.
class DefaultFolderTest : public ::testing::TestWithParam<FolderCase> {
 protected:
  void SetUp() override {
    saveVariable("XDG_DATA_HOME", savedDataHome_);
    saveVariable("HOME", savedHome_);
  }
  void TearDown() override {
    restoreVariable("XDG_DATA_HOME", savedDataHome_);
    restoreVariable("HOME", savedHome_);
  }

  static void setVariable(const char* name, const std::optional<std::string>& value) {
    if (value) {
      setenv(name, value->c_str(), 1);
    } else {
      unsetenv(name);
    }
  }

 private:
  static void saveVariable(const char* name, std::optional<std::string>& saved) {
    const char* value = std::getenv(name);
    // Copied into a string at once, because the pointer from getenv may no longer be valid after
    // setenv or unsetenv.
    saved = value != nullptr ? std::optional<std::string>(value) : std::nullopt;
  }
  static void restoreVariable(const char* name, const std::optional<std::string>& saved) {
    setVariable(name, saved);
  }

  std::optional<std::string> savedDataHome_;
  std::optional<std::string> savedHome_;
};

TEST_P(DefaultFolderTest, FollowsTheUsersDataHome) {
  setVariable("XDG_DATA_HOME", GetParam().dataHome);
  setVariable("HOME", GetParam().home);
  EXPECT_EQ(ProgressStore::defaultFolder("some-app").string(), GetParam().expected);
}

// A data home that is empty or relative counts as unset: "rel/dir" with the home "/home/me" gives
// "/home/me/.local/share/some-app". With neither variable set the result is an empty path.
INSTANTIATE_TEST_SUITE_P(
    Environments, DefaultFolderTest,
    ::testing::Values(
        FolderCase{"DataHomeSet", "/data/home", "/home/me", "/data/home/some-app"},
        FolderCase{"DataHomeUnset", std::nullopt, "/home/me", "/home/me/.local/share/some-app"},
        FolderCase{"DataHomeEmpty", "", "/home/me", "/home/me/.local/share/some-app"},
        FolderCase{"DataHomeRelative", "rel/dir", "/home/me", "/home/me/.local/share/some-app"},
        FolderCase{"NothingKnown", std::nullopt, std::nullopt, ""}),
    [](const ::testing::TestParamInfo<FolderCase>& info) { return info.param.name; });

TEST_F(ProgressStoreTest, NoKnownFolderGivesAStoreInMemory) {
  // An empty path is what defaultFolder returns when the environment gives no folder, so open has
  // to accept it and fall back to memory.
  auto store = ProgressStore::open({});
  EXPECT_FALSE(store->isPersistent());
  EXPECT_TRUE(logHasLevel(LogLevel::error));
}

}  // namespace
}  // namespace platform
