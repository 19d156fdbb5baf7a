/*
 * Checks the static access point through which one progress store is reached. Calls go to the
 * installed store, or to one in memory when none is installed. Because the store is shared by the
 * whole process, each test resets it before and after.
 */
#include "platform/store/progress.h"

#include <gtest/gtest.h>

#include "tests/platform/store/temp_folder.h"

namespace platform {
namespace {

class ProgressTest : public ::testing::Test {
 protected:
  void SetUp() override { Progress::reset(); }
  void TearDown() override { Progress::reset(); }
};

TEST_F(ProgressTest, WithNoStoreInstalledAStoreInMemoryAnswers) {
  EXPECT_FALSE(Progress::store().isPersistent());
  EXPECT_EQ(Progress::getInt("LevelNumber"), 0);
  EXPECT_EQ(Progress::getString("CurrentCar", "None"), "None");
  Progress::setInt("LevelNumber", 7);
  Progress::setString("CurrentCar", "Jeep");
  Progress::save();
  EXPECT_EQ(Progress::getInt("LevelNumber"), 7);
  EXPECT_EQ(Progress::getString("CurrentCar"), "Jeep");
  EXPECT_TRUE(Progress::hasKey("CurrentCar"));
}

TEST_F(ProgressTest, ResetStartsFromAnEmptyStore) {
  Progress::setInt("Tutorial", 1);
  Progress::reset();
  EXPECT_FALSE(Progress::hasKey("Tutorial"));
}

TEST_F(ProgressTest, CallsReachTheInstalledStoreAndItsFile) {
  testing::TempFolder folder;
  Progress::install(ProgressStore::open(folder.path()));
  ASSERT_TRUE(Progress::store().isPersistent());
  Progress::setInt("LEVEL03", 1);
  Progress::setString("CurrentCar", "Mustang");
  EXPECT_EQ(Progress::getInt("LEVEL03"), 1);

  // Installing null drops the file's store and returns to an empty one in memory, so the key just
  // written is no longer seen here.
  Progress::install(nullptr);
  EXPECT_FALSE(Progress::store().isPersistent());
  EXPECT_FALSE(Progress::hasKey("LEVEL03"));

  // The game holds its file for the whole run, so the file is read once it has let go.
  auto sameFile = ProgressStore::open(folder.path());
  // Progress::save() was not called, so the values must have reached the file through the writes
  // or the store's release.
  EXPECT_EQ(sameFile->getInt("LEVEL03"), 1);
  EXPECT_EQ(sameFile->getString("CurrentCar"), "Mustang");
}

}  // namespace
}  // namespace platform
