// Storage that fails under the game: the file removed, replaced or damaged while the game runs,
// or storage that cannot be written at all. No value the game wrote may be lost, and the game
// keeps playing from memory.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/store/progress_store.h"
#include "tests/platform/store/temp_folder.h"

namespace platform {
namespace {

using testing::TempFolder;

int linesOf(LogLevel level) {
  int count = 0;
  for (const LogLine& line : Log::lines()) {
    count += line.level == level ? 1 : 0;
  }
  return count;
}

std::filesystem::path withSuffix(std::filesystem::path file, const char* suffix) {
  return file += suffix;
}

class StorageFaultTest : public ::testing::Test {
 protected:
  void SetUp() override { Log::clear(); }

  // Every key the store was given, read back from its file by a store opened afterwards.
  void expectOnDisk(std::unique_ptr<ProgressStore>& store,
                    const std::vector<std::pair<std::string, int>>& values) {
    store.reset();
    auto reopened = ProgressStore::open(folder.path());
    ASSERT_TRUE(reopened->isPersistent());
    for (const auto& [key, value] : values) {
      EXPECT_EQ(reopened->getInt(key, -1), value) << key;
    }
  }

  TempFolder folder;
};

struct FaultCase {
  const char* name;
  void (*fault)(const TempFolder& folder);
  bool leavesAFileAside;
};

class FileChangedUnderTheGameTest : public StorageFaultTest,
                                    public ::testing::WithParamInterface<FaultCase> {};

TEST_P(FileChangedUnderTheGameTest, TheNextWriteRewritesAllProgressIntoAFreshFile) {
  auto store = ProgressStore::open(folder.path());
  store->setInts({{"LEVEL01", 1}, {"StarsOfLevelNo1", 3}, {"PlayerStarAmount", 3}});
  GetParam().fault(folder);
  store->setInt("LEVEL02", 1);
  EXPECT_TRUE(store->isPersistent());
  EXPECT_EQ(linesOf(LogLevel::error), 0);
  EXPECT_GE(linesOf(LogLevel::warning), 1);
  EXPECT_EQ(std::filesystem::exists(withSuffix(folder.storeFile(), ".damaged-1")),
            GetParam().leavesAFileAside);
  expectOnDisk(store,
               {{"LEVEL01", 1}, {"StarsOfLevelNo1", 3}, {"PlayerStarAmount", 3}, {"LEVEL02", 1}});
}

INSTANTIATE_TEST_SUITE_P(
    Faults, FileChangedUnderTheGameTest,
    ::testing::Values(FaultCase{"Removed",
                                [](const TempFolder& folder) {
                                  std::filesystem::remove(folder.storeFile());
                                  std::filesystem::remove(withSuffix(folder.storeFile(), "-wal"));
                                },
                                false},
                      FaultCase{
                          "JournalRemoved",
                          [](const TempFolder& folder) {
                            std::filesystem::remove(withSuffix(folder.storeFile(), "-wal"));
                          },
                          // Without its journal the file holds less than memory: it is kept aside.
                          true},
                      FaultCase{"ReplacedByAnotherFile",
                                [](const TempFolder& folder) {
                                  std::filesystem::remove(folder.storeFile());
                                  testing::writeFile(folder.storeFile(),
                                                     "a file of someone else's");
                                },
                                true},
                      FaultCase{"OverwrittenInPlace",
                                [](const TempFolder& folder) {
                                  testing::writeFile(folder.storeFile(), std::string(8192, 'z'));
                                },
                                true}),
    [](const auto& info) { return std::string(info.param.name); });

// A level's completion, rating and star total are written together; when the file refuses one
// of them, none of them reaches it, so no kill can leave a completed level without its stars.
TEST_F(StorageFaultTest, ValuesWrittenTogetherReachTheFileTogetherOrNotAtAll) {
  ProgressStore::open(folder.path())->setInt("LEVEL01", 1);
  sqlite3* connection = nullptr;
  ASSERT_EQ(sqlite3_open(folder.storeFile().c_str(), &connection), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(connection,
                         "CREATE TRIGGER refuse_total BEFORE INSERT ON progress "
                         "WHEN NEW.key = 'PlayerStarAmount' BEGIN SELECT RAISE(ABORT, 'no'); END",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(connection);

  auto store = ProgressStore::open(folder.path());
  store->setInts({{"LEVEL02", 1}, {"PlayerStarAmount", 3}, {"StarsOfLevelNo2", 3}});
  EXPECT_EQ(store->getInt("StarsOfLevelNo2"), 3) << "the game plays on from memory";
  EXPECT_EQ(linesOf(LogLevel::error), 1);
  store.reset();
  auto reopened = ProgressStore::open(folder.path());
  EXPECT_EQ(reopened->getInt("LEVEL01"), 1);
  for (const char* key : {"LEVEL02", "PlayerStarAmount", "StarsOfLevelNo2"}) {
    EXPECT_FALSE(reopened->hasKey(key)) << key;
  }
}

// A read-only "-shm" once made SQLite's shared index mapping die with SIGBUS; the store keeps
// that index in its own memory and never opens one.
TEST_F(StorageFaultTest, NoSharedMemoryFileIsNeeded) {
  std::filesystem::create_directory(withSuffix(folder.storeFile(), "-shm"));
  auto store = ProgressStore::open(folder.path());
  ASSERT_TRUE(store->isPersistent());
  store->setInt("a", 1);
  EXPECT_EQ(linesOf(LogLevel::error), 0);
  std::filesystem::remove(withSuffix(folder.storeFile(), "-shm"));
  expectOnDisk(store, {{"a", 1}});
  EXPECT_FALSE(std::filesystem::exists(withSuffix(folder.storeFile(), "-shm")));
}

TEST_F(StorageFaultTest, UnwritableStorageIsReportedOnceAndRetried) {
  // A folder where the file should be defeats even a superuser.
  std::filesystem::create_directory(folder.storeFile());
  auto store = ProgressStore::open(folder.path());
  EXPECT_FALSE(store->isPersistent());
  store->setInt("LEVEL01", 1);
  store->setInts({{"StarsOfLevelNo1", 2}, {"PlayerStarAmount", 2}});
  EXPECT_EQ(store->getInt("StarsOfLevelNo1"), 2) << "the game plays on from memory";
  ASSERT_EQ(linesOf(LogLevel::error), 1) << "said once, not at every write";
  EXPECT_NE(Log::lines()[0].text.find(folder.storeFile().string()), std::string::npos);

  std::filesystem::remove(folder.storeFile());
  store->setInt("LEVEL02", 1);
  EXPECT_TRUE(store->isPersistent());
  expectOnDisk(store,
               {{"LEVEL01", 1}, {"StarsOfLevelNo1", 2}, {"PlayerStarAmount", 2}, {"LEVEL02", 1}});
}

// The journal cannot be made beside the file (as in a folder that has become read-only): the
// progress in the file is still what the game plays with, whatever the folder is called.
TEST_F(StorageFaultTest, ProgressOnDiskIsReadWhenNoneCanBeAdded) {
  for (const char* name : {"data", "100% done?#%3f"}) {
    SCOPED_TRACE(name);
    Log::clear();
    const std::filesystem::path data = folder.path() / name;
    const std::filesystem::path journal = data / "progress.db-wal";
    ProgressStore::open(data)->setInts(
        {{"LEVEL01", 1}, {"StarsOfLevelNo1", 3}, {"PlayerStarAmount", 3}});
    std::filesystem::create_directory(journal);
    auto store = ProgressStore::open(data);
    EXPECT_FALSE(store->isPersistent());
    EXPECT_EQ(store->getInt("StarsOfLevelNo1"), 3);
    EXPECT_EQ(store->getInt("PlayerStarAmount"), 3);
    store->setInt("LEVEL02", 1);
    EXPECT_EQ(linesOf(LogLevel::error), 1);

    std::filesystem::remove(journal);
    store->setInt("StarsOfLevelNo2", 1);
    store.reset();
    auto reopened = ProgressStore::open(data);
    for (const char* key : {"LEVEL01", "StarsOfLevelNo1", "LEVEL02", "StarsOfLevelNo2"}) {
      EXPECT_TRUE(reopened->hasKey(key)) << key;
    }
  }
}

TEST_F(StorageFaultTest, AFileThatIsAFullDiskPlaysOnFromMemory) {
  std::filesystem::create_symlink("/dev/full", folder.storeFile());
  auto store = ProgressStore::open(folder.path());
  store->setInt("a", 1);
  store->setInt("b", 2);
  EXPECT_EQ(store->getInt("a"), 1);
  EXPECT_EQ(store->getInt("b"), 2);
  EXPECT_EQ(linesOf(LogLevel::error), 1);
}

}  // namespace
}  // namespace platform
