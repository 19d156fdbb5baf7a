/*
 * Checks that a level's number, index, written form, layout name and store keys all lead to the
 * same level, and that choosing one respects the lock. A choice asks the store whether the
 * previous level is finished, then writes the index to the store and the number to the registry if
 * there is one. A refused choice leaves both as they were.
 */
#include "game/state/level.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "game/state/custom_player_prefs.h"
#include "game/state/game_manager.h"
#include "game/state/level_choice.h"
#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "platform/store/progress.h"

namespace game {
namespace {

using platform::Progress;

struct NamesCase {
  int number;
  int index;
  const char* layout;
  // Numbers below 10 are padded to two digits in this key but not in the star key. The last level
  // has no completion key, hence the optional.
  std::optional<std::string> completionKey;
  const char* starKey;
};

TEST(LevelTest, EachLevelIsKnownByEveryNameOfIt) {
  const NamesCase cases[] = {
      {1, 0, "Level1", "LEVEL01", "StarsOfLevelNo1"},
      {9, 8, "Level9", "LEVEL09", "StarsOfLevelNo9"},
      {44, 43, "Level44", "LEVEL44", "StarsOfLevelNo44"},
      {45, 44, "Level45", std::nullopt, "StarsOfLevelNo45"},
  };
  for (const NamesCase& c : cases) {
    SCOPED_TRACE(c.number);
    std::optional<Level> level = Level::numbered(c.number);
    ASSERT_TRUE(level);
    EXPECT_EQ(level->index(), c.index);
    EXPECT_EQ(Level::atIndex(c.index), level);
    EXPECT_EQ(Level::written(std::to_string(c.number)), level);
    EXPECT_EQ(level->layoutName(), c.layout);
    EXPECT_EQ(level->completionKey(), c.completionKey);
    EXPECT_EQ(level->starKey(), c.starKey);
  }
}

TEST(LevelTest, NoLevelLiesOutsideOneToFortyFive) {
  for (int number : {0, -1, 46, 1000}) {
    EXPECT_FALSE(Level::numbered(number)) << number;
  }
  for (int index : {-1, 45}) {
    EXPECT_FALSE(Level::atIndex(index)) << index;
  }
  // The written form must match exactly: a leading zero, a space or trailing letters make it no
  // level. The last text is too large for a 32-bit int and must be refused, not wrapped to some
  // valid number.
  for (const char* text : {"", "0", "07", "46", "4x", " 4", "-3", "99999999999"}) {
    EXPECT_FALSE(Level::written(text)) << '"' << text << '"';
  }
  EXPECT_FALSE(Level::numbered(1)->previous());
  EXPECT_EQ(Level::numbered(2)->previous(), Level::numbered(1));
}

class LevelChoiceTest : public testing::Test {
 protected:
  void SetUp() override { Progress::reset(); }

  // The tests do not pass the registry to chooseLevel. Creating it in the engine is enough for the
  // choice to reach it.
  GameManager& liveRegistry() {
    auto& object = engine.createObject("GameManager");
    return object.addComponent<GameManager>();
  }

  platform::Engine engine;
};

// Level 7 is open because level 6 is marked finished. It is stored as index 6 and handed over as
// "7".
TEST_F(LevelChoiceTest, AnOpenLevelIsStoredByIndexAndHandedToTheRegistryByNumber) {
  GameManager& registry = liveRegistry();
  Progress::setInt("LEVEL06", 1);
  EXPECT_EQ(chooseLevel(7), LevelChoice::chosen);
  EXPECT_EQ(Progress::getInt(keys::kLevelNumber), 6);
  EXPECT_EQ(registry.LevelBeingPlayed, "7");
}

TEST_F(LevelChoiceTest, WithoutARegistryOnlyTheChoiceIsStored) {
  EXPECT_EQ(chooseLevel(1), LevelChoice::chosen);
  // The default of -1 tells a stored index 0 from a key that was not written at all.
  EXPECT_EQ(Progress::getInt(keys::kLevelNumber, -1), 0);
}

// A completion key holding 0 counts as unfinished, just as a missing one would. The earlier
// choice, level 3 at index 2, has to survive all three refusals.
TEST_F(LevelChoiceTest, ALockedOrMissingLevelChangesNothing) {
  GameManager& registry = liveRegistry();
  registry.LevelBeingPlayed = "3";
  Progress::setInt(keys::kLevelNumber, 2);
  Progress::setInt("LEVEL06", 0);
  EXPECT_EQ(chooseLevel(7), LevelChoice::locked);
  EXPECT_EQ(chooseLevel(46), LevelChoice::noSuchLevel);
  EXPECT_EQ(chooseLevel(0), LevelChoice::noSuchLevel);
  EXPECT_EQ(Progress::getInt(keys::kLevelNumber), 2);
  EXPECT_EQ(registry.LevelBeingPlayed, "3");
}

}  // namespace
}  // namespace game
