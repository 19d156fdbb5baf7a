/*
 * Pins the exact texts under which progress is stored and what a fresh store answers for them. A
 * changed text would leave a player's earlier progress under a key that is no longer read, so the
 * expected strings are written out here instead of being built from the code under test.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/state/custom_player_prefs.h"
#include "platform/store/progress.h"

namespace game {
namespace {

TEST(ProgressKeysTest, CatalogueTexts) {
  EXPECT_EQ(CustomPlayerPrefs::CurrectCar(), "CurrentCar");
  EXPECT_EQ(CustomPlayerPrefs::PlayerStarAmount(), "PlayerStarAmount");
  EXPECT_EQ(CustomPlayerPrefs::StarsOfLevelNo(), "StarsOfLevelNo");
  EXPECT_EQ(CustomPlayerPrefs::JeepBuyPref(), "JeepBuyPref");
  EXPECT_EQ(CustomPlayerPrefs::MustangBuyPref(), "MustangBuyPref");
  EXPECT_EQ(CustomPlayerPrefs::CentralAdPref(), "CentralAdPref");
}

// The two forms differ in padding: level 3 gives "LEVEL03" with two digits but "StarsOfLevelNo3"
// with none.
struct LevelKeys {
  int levelNumber;
  const char* completion;
  const char* stars;
};

class LevelKeysTest : public ::testing::TestWithParam<LevelKeys> {};

TEST_P(LevelKeysTest, EachNumberingHasItsOwnForm) {
  const LevelKeys& c = GetParam();
  EXPECT_EQ(keys::completionKey(c.levelNumber), c.completion);
  EXPECT_EQ(keys::starKey(c.levelNumber), c.stars);
  // The overload that takes the level as text must build the same key as the one that takes a
  // number.
  EXPECT_EQ(keys::starKey(std::to_string(c.levelNumber)), c.stars);
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelKeysTest,
                         ::testing::Values(LevelKeys{1, "LEVEL01", "StarsOfLevelNo1"},
                                           LevelKeys{3, "LEVEL03", "StarsOfLevelNo3"},
                                           LevelKeys{10, "LEVEL10", "StarsOfLevelNo10"},
                                           LevelKeys{44, "LEVEL44", "StarsOfLevelNo44"}));

TEST(ProgressKeysTest, FreshStoreDefaults) {
  // The store is shared by the whole process, so it is emptied before its defaults are read.
  platform::Progress::reset();
  EXPECT_EQ(platform::Progress::getInt(keys::kLevelNumber), 0);
  EXPECT_EQ(platform::Progress::getString(CustomPlayerPrefs::CurrectCar(), keys::kNoCar), "None");
  EXPECT_FALSE(platform::Progress::hasKey(keys::kTutorial));
  EXPECT_EQ(keys::starKey(""), "StarsOfLevelNo") << "a level entered without the menu";
}

}  // namespace
}  // namespace game
