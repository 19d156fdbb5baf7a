// Star ratings: the complete panel's row stores the best rating and the total and lights the
// stars one by one; the level buttons colour their groups; the total label.

#include <limits>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "game/mechanics/make_stars_black.h"
#include "game/mechanics/set_stars.h"
#include "game/mechanics/stars_amount_manage.h"
#include "game/mechanics/stars_to_turn_on.h"
#include "game/state/custom_player_prefs.h"
#include "mechanics_fixture.h"
#include "platform/core/log.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace game::testing {
namespace {

// Follows star ratings from a finished level into the saved progress and from there to the screen.
// The row tests set a level number and a star count and then switch the complete panel on, which
// makes the row store a better rating, raise the total by the difference and light the stars over
// time. The button and label tests go the other way, writing progress first and then reading
// colours or text. Both sides meet in the stored keys, of which this one holds the total.
constexpr std::string_view kTotal = "PlayerStarAmount";

class StarRowTest : public MechanicsFixture {
 protected:
  General* level = nullptr;
  GameManager* registry = nullptr;
  platform::SceneObject* panel = nullptr;
  StarsToTurnOn* row = nullptr;
  std::vector<platform::SceneObject*> lit;
  std::vector<platform::SceneObject*> unlit;

  StarRowTest() {
    registry = &object("GameManager").addComponent<GameManager>();
    level = &object("General").addComponent<General>();
    step();  // the level starts
    panel = &object("CompletePanel");
    // The panel is inactive before the row is added, so the row does nothing until a test
    // completes a level.
    panel->setActive(false);
    row = &object("Stars", {}, &panel->transform()).addComponent<StarsToTurnOn>();
    for (int i = 0; i < 3; ++i) {
      std::string n = std::to_string(i + 1);
      unlit.push_back(&object("White" + n, {}, &row->transform()));
      lit.push_back(&object("Star" + n, {}, &row->transform()));
      lit.back()->setActive(false);
      row->WhiteStars.emplace_back(unlit.back());
      row->ChildStars.emplace_back(lit.back());
    }
  }

  // Number and stars must be set before the panel comes on, because the row reads them when it is
  // enabled. The panel is switched off first so that a repeated completion enables the row again,
  // and the stars are put back by hand in between.
  void complete(const std::string& levelNumber, int stars) {
    registry->LevelBeingPlayed = levelNumber;
    level->CurrentStars = stars;
    panel->setActive(false);
    for (int i = 0; i < 3; ++i) {
      lit[static_cast<std::size_t>(i)]->setActive(false);
      unlit[static_cast<std::size_t>(i)]->setActive(true);
    }
    panel->setActive(true);
  }
  int litCount() const {
    int count = 0;
    for (std::size_t i = 0; i < lit.size(); ++i) {
      // A star counts only when its pair has fully swapped, with the earned one shown and the
      // white one hidden.
      count += lit[i]->activeSelf() && !unlit[i]->activeSelf() ? 1 : 0;
    }
    return count;
  }
};

TEST_F(StarRowTest, TheBestRatingOfALevelAndTheTotalFollowBetterCompletionsOnly) {
  // The total grows by the improvement, not by the stars just earned: 5 + 2 = 7 for the first
  // rating, then 3 - 2 = 1 more makes 8. The later 1 and the repeated 3 add nothing.
  platform::Progress::setInt(kTotal, 5);
  complete("7", 2);
  EXPECT_EQ(platform::Progress::getInt(keys::starKey(7)), 2);
  EXPECT_EQ(platform::Progress::getInt(kTotal), 7);

  complete("7", 3);
  EXPECT_EQ(platform::Progress::getInt(keys::starKey(7)), 3);
  EXPECT_EQ(platform::Progress::getInt(kTotal), 8);

  complete("7", 1);
  complete("7", 3);
  EXPECT_EQ(platform::Progress::getInt(keys::starKey(7)), 3);
  EXPECT_EQ(platform::Progress::getInt(kTotal), 8);
}

// A line claiming stars are stored while they are not yet would mislead whoever reads the log
// after a kill.
TEST_F(StarRowTest, TheStoredLineFollowsTheWrite) {
  platform::Progress::setInt(kTotal, 5);
  std::vector<int> heldWhenLogged;
  // The sink runs at the moment the line is logged, so it captures what the store holds just then.
  // Both the rating and the total must already be written.
  platform::Log::setSink([&](const platform::LogLine& line) {
    if (line.text == "Level stars stored under key StarsOfLevelNo7") {
      heldWhenLogged = {platform::Progress::getInt(keys::starKey(7)),
                        platform::Progress::getInt(kTotal)};
    }
  });
  complete("7", 2);
  // The sink refers to a local vector, so it has to be removed before the test returns.
  platform::Log::setSink(nullptr);
  EXPECT_EQ(heldWhenLogged, (std::vector<int>{2, 7}));
}

TEST_F(StarRowTest, ATotalAtTheIntegerLimitStaysThere) {
  // One below the limit, so adding 3 would overflow an int; the total must stop at the maximum.
  platform::Progress::setInt(kTotal, std::numeric_limits<int>::max() - 1);
  complete("7", 3);
  EXPECT_EQ(platform::Progress::getInt(kTotal), std::numeric_limits<int>::max());
}

TEST_F(StarRowTest, LightsTheEarnedStarsSixTenthsOfASecondApart) {
  complete("3", 2);
  EXPECT_EQ(litCount(), 1) << "the first at once";
  // Stops just short of 0.6 s; the next 0.04 s brings the total to 0.62 s and crosses it.
  seconds(0.58);
  EXPECT_EQ(litCount(), 1);
  seconds(0.04);
  EXPECT_EQ(litCount(), 2);
  seconds(2);
  EXPECT_EQ(litCount(), 2);
  EXPECT_TRUE(unlit[2]->activeSelf());
}

TEST_F(StarRowTest, NoStarsStoresAndLightsNothing) {
  complete("4", 0);
  seconds(2);
  // Not even a zero is written, so an unplayed level and one finished without stars look the same
  // in the store.
  EXPECT_FALSE(platform::Progress::hasKey(keys::starKey(4)));
  EXPECT_EQ(platform::Progress::getInt(kTotal), 0);
  EXPECT_EQ(litCount(), 0);
}

TEST_F(StarRowTest, AnEmptyEntryIsSkippedButTakesItsTurn) {
  // With the first entry empty its white star stays on as well, and the second star still waits
  // its 0.6 s instead of moving up.
  row->ChildStars[0] = nullptr;
  complete("2", 2);
  EXPECT_FALSE(lit[0]->activeSelf());
  EXPECT_TRUE(unlit[0]->activeSelf());
  EXPECT_FALSE(lit[1]->activeSelf());
  seconds(0.62);
  EXPECT_TRUE(lit[1]->activeSelf());
}

TEST_F(StarRowTest, NoRatingIsStoredWithoutALevelNumber) {
  // 0 and 46 lie just outside the levels 1 to 45, and 07 is refused although it would parse as 7.
  // In each case the first star still lights, so only the storing is skipped.
  for (std::string notALevel : {"", "abc", "0", "46", "07"}) {
    complete(notALevel, 3);
    EXPECT_EQ(litCount(), 1) << "the stars still light";
  }
  EXPECT_EQ(platform::Progress::getInt(kTotal), 0);
  EXPECT_FALSE(platform::Progress::hasKey("StarsOfLevelNo"));
}

TEST_F(StarRowTest, TheTotalIsAlwaysTheSumOfTheBestRatings) {
  // The fixed seed repeats the same sequence on each run. With 400 completions over 45 levels,
  // many levels are finished again with better, equal and worse ratings.
  std::mt19937 random(20261223);
  std::uniform_int_distribution<int> levelOf(1, 45);
  std::uniform_int_distribution<int> starsOf(0, 3);
  for (int completion = 0; completion < 400; ++completion) {
    complete(std::to_string(levelOf(random)), starsOf(random));
    int sum = 0;
    for (int levelNumber = 1; levelNumber <= 45; ++levelNumber) {
      int rating = platform::Progress::getInt(keys::starKey(levelNumber));
      ASSERT_GE(rating, 0);
      ASSERT_LE(rating, 3);
      sum += rating;
    }
    ASSERT_EQ(platform::Progress::getInt(kTotal), sum) << "after completion " << completion;
  }
}

class LevelButtonStarsTest : public MechanicsFixture {
 protected:
  const platform::Color sceneColor{0.2f, 0.2f, 0.2f, 1};

  // A level button named `buttonName` with a star group of three images: the group's own and
  // two children.
  std::vector<platform::Image*> button(const std::string& buttonName) {
    platform::SceneObject& parent = object(buttonName);
    platform::SceneObject& group = object("Stars", {}, &parent.transform());
    // The group is inactive until its images have their starting colour, so SetStars cannot run
    // before them and have its work overwritten.
    group.setActive(false);
    // The group's own image comes first and counts as the first star, ahead of its two children.
    std::vector<platform::Image*> images{&group.addComponent<platform::Image>()};
    for (int i = 0; i < 2; ++i) {
      images.push_back(&object("Star", {}, &group.transform()).addComponent<platform::Image>());
    }
    for (platform::Image* image : images) {
      image->setColor(sceneColor);
    }
    group.addComponent<SetStars>();
    group.setActive(true);
    return images;
  }
};

TEST_F(LevelButtonStarsTest, ColoursAsManyStarsAsTheLevelsBestRating) {
  platform::Progress::setInt(keys::starKey(7), 2);
  std::vector<platform::Image*> seven = button("7");
  // The button's name has to be the bare level number; this one matches no level and its stars
  // keep their colour.
  std::vector<platform::Image*> misnamed = button("Level7");
  step();
  EXPECT_EQ(seven[0]->color(), SetStars::kEarnedColor);
  EXPECT_EQ(seven[1]->color(), SetStars::kEarnedColor);
  EXPECT_EQ(seven[2]->color(), sceneColor);
  for (platform::Image* image : misnamed) {
    EXPECT_EQ(image->color(), sceneColor);
  }
}

TEST_F(LevelButtonStarsTest, ResetsStarImagesToWhiteWhenEnabled) {
  std::vector<platform::Image*> stars = button("1");
  platform::SceneObject& holder = object("Reset");
  holder.setActive(false);
  auto& reset = holder.addComponent<MakeStarsBlack>();
  for (platform::Image* image : stars) {
    reset.starimages.emplace_back(image);
  }
  // An empty entry in the list must be passed over without stopping the reset.
  reset.starimages.emplace_back(nullptr);
  holder.setActive(true);
  for (platform::Image* image : stars) {
    // No step is run before this check, so the reset has to happen on enabling itself.
    EXPECT_EQ(image->color(), platform::Color::white());
  }
}

TEST_F(LevelButtonStarsTest, TheTotalLabelShowsASpaceAndTheTotal) {
  platform::Progress::setInt(kTotal, 42);
  platform::SceneObject& label = object("StarTotal");
  auto& text = label.addComponent<platform::Text>();
  label.addComponent<StarsAmountManage>();
  step();
  EXPECT_EQ(text.text(), " 42");
}

}  // namespace
}  // namespace game::testing
