// A store from an older build can hold a star total that disagrees with the level ratings (a
// kill between two writes); the game recomputes it when it starts.

#include <gtest/gtest.h>

#include "game/state/custom_player_prefs.h"
#include "game/state/star_total.h"
#include "platform/core/log.h"
#include "platform/store/progress.h"

namespace game {
namespace {

using platform::Progress;

class StarTotalTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Progress::reset();
    platform::Log::clear();
  }
};

TEST_F(StarTotalTest, ATotalThatDisagreesWithTheRatingsBecomesTheirSum) {
  Progress::setInt(keys::starKey(1), 3);
  Progress::setInt(keys::starKey(45), 2);
  for (int stale : {8, 0, -2147483647}) {
    Progress::setInt(CustomPlayerPrefs::PlayerStarAmount(), stale);
    EXPECT_TRUE(repairStarTotal()) << stale;
    EXPECT_EQ(Progress::getInt(CustomPlayerPrefs::PlayerStarAmount()), 5);
  }
  EXPECT_EQ(platform::Log::lines().size(), 3u);
}

TEST_F(StarTotalTest, AnAgreeingTotalOrAFreshStoreIsLeftAlone) {
  EXPECT_FALSE(repairStarTotal());
  EXPECT_FALSE(Progress::hasKey(CustomPlayerPrefs::PlayerStarAmount()));
  Progress::setInt(keys::starKey(10), 3);
  Progress::setInt(CustomPlayerPrefs::PlayerStarAmount(), 3);
  EXPECT_FALSE(repairStarTotal());
  EXPECT_TRUE(platform::Log::lines().empty());
}

}  // namespace
}  // namespace game
