/*
 * Drives the advertising manager by direct calls and whole frames, and reads the outcome from the
 * advertising service's static state, the progress store and the log. The fixture clears all three
 * before each case and marks level 1 as finished, which opens the gate that holds advertisements
 * back from new players. A manager wakes when its object is switched on and initialises in its
 * first frame, unless a request or a check comes earlier and does it. Cases that need a video on
 * show therefore run a frame first or ask twice.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/promotion/ads_manager.h"
#include "game/state/custom_player_prefs.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/services/advertising.h"
#include "platform/store/progress.h"

namespace game {
namespace {

using platform::Advertising;
using platform::Progress;

class AdsManagerTest : public ::testing::Test {
 protected:
  platform::Engine engine;

  // A player who has finished a first level: before that no advertisement is shown.
  AdsManagerTest() {
    // The store, the log and the service are static and outlive the engine, so whatever the
    // previous case left has to go. The store is reset before the completion key is written, since
    // the other order would erase the key.
    Progress::reset();
    Progress::setInt(keys::completionKey(1), 1);
    platform::Log::clear();
    Advertising::reset();
  }

  // A manager with its identifier set before it is created, as a scene file would set it.
  Ads_Manager& make(const std::string& id, const std::string& name = "Ads_Manager") {
    // Switching the object on is what wakes the component, so the identifier must be in place
    // before setActive(true). A second manager is already marked destroyed when this returns.
    platform::SceneObject& object = engine.createObject(name);
    object.setActive(false);
    Ads_Manager& ads = object.addComponent<Ads_Manager>();
    ads.serviceAdID = id;
    object.setActive(true);
    return ads;
  }
};

// The sleep timeout and the keeping across loads are settled as soon as the object wakes, while
// the service waits for the first frame.
TEST_F(AdsManagerTest, FirstRunInitialisesTheServiceAndKeepsTheScreenAwake) {
  Ads_Manager& ads = make("house");
  EXPECT_LT(engine.sleepTimeout(), 0);
  EXPECT_TRUE(ads.sceneObject().keptAcrossLoads());
  EXPECT_FALSE(Advertising::isInitialized());
  engine.runFrame();
  EXPECT_TRUE(ads.isAdInitialized);
  EXPECT_TRUE(Advertising::isInitialized());
  ads.ShowServiceVideoAd();
  EXPECT_TRUE(Advertising::isShowing());
}

TEST_F(AdsManagerTest, ANewPlayerSeesNoAdvertisementBeforeFinishingAFirstLevel) {
  // Drops the completion key that the fixture wrote.
  Progress::reset();
  Ads_Manager& ads = make("house");
  engine.runFrame();
  ads.Show_Service_Video();
  EXPECT_FALSE(Advertising::isShowing());
  // The same manager shows a video as soon as the key exists, so completion is looked up at each
  // request and not remembered from the start.
  Progress::setInt(keys::completionKey(1), 1);
  ads.Show_Service_Video();
  EXPECT_TRUE(Advertising::isShowing());
}

TEST_F(AdsManagerTest, ASecondManagerDestroysItself) {
  Ads_Manager& first = make("house");
  Ads_Manager& second = make("other", "Ads_Manager (copy)");
  EXPECT_EQ(Ads_Manager::Instance.get().get(), &first);
  EXPECT_TRUE(second.sceneObject().isDestroyed());
  // The frame gives the duplicate's teardown a chance to disturb Instance, which has to go on
  // naming the first manager.
  engine.runFrame();
  EXPECT_EQ(Ads_Manager::Instance.get().get(), &first);
}

TEST_F(AdsManagerTest, ARequestBeforeInitialisationInitialisesAndShowsNothing) {
  Ads_Manager& ads = make("house");
  // No frame has run, so the manager is awake but not initialised. The first request is spent on
  // initialising and the second one shows the video.
  ASSERT_FALSE(ads.isAdInitialized);
  ads.Show_Service_Video();
  EXPECT_TRUE(ads.isAdInitialized);
  EXPECT_TRUE(Advertising::isInitialized());
  EXPECT_FALSE(Advertising::isShowing());
  ads.Show_Service_Video();
  EXPECT_TRUE(Advertising::isShowing());
}

TEST_F(AdsManagerTest, ChecksInitialiseOnceAndAnswerFalseTheFirstTime) {
  Ads_Manager& ads = make("house");
  EXPECT_FALSE(ads.CheckInitialization());
  EXPECT_TRUE(ads.CheckInitialization());
  // Clearing the manager's flag leaves the service itself initialised. The next check starts
  // initialisation again, answers false and logs that the service is already running; the one
  // after it answers true.
  ads.isAdInitialized = false;
  EXPECT_FALSE(ads.isRewardedReady());
  EXPECT_TRUE(ads.isRewardedReady());
  EXPECT_TRUE(ads.IsInternetConnection());
  EXPECT_TRUE(
      platform::Log::contains("Ads_Manager: the advertising service is already initialised"));
}

TEST_F(AdsManagerTest, AnEmptyIdentifierLogsTheErrorAndNothingIsEverShown) {
  Ads_Manager& ads = make("");
  engine.runFrame();
  ads.Show_Service_Video();
  ads.ShowServiceVideoAd();
  ads.ShowServiceRewardedVideoAd();
  EXPECT_FALSE(Advertising::isShowing());
  EXPECT_FALSE(Advertising::isInitialized());
  int errors = 0;
  for (const platform::LogLine& line : platform::Log::lines()) {
    // Level and wording must both match, so an unrelated error does not count. The total stays 1
    // after a frame and three requests, which means that the requests do not repeat the error.
    if (line.level == platform::LogLevel::error &&
        line.text.find("game identifier is empty") != std::string::npos) {
      ++errors;
    }
  }
  EXPECT_EQ(errors, 1);
  ads.InitializeAds();
  EXPECT_EQ(platform::Log::lines().back().level, platform::LogLevel::error)
      << "each start of initialisation logs it";
}

TEST_F(AdsManagerTest, APlacementThatIsNotReadyShowsNothingAndReturnsAtOnce) {
  Ads_Manager& ads = make("house");
  engine.runFrame();
  ads.Show_Service_Video();
  ASSERT_TRUE(Advertising::isShowing());
  // The service's clock is moved by hand as far as the close delay before the video is closed. The
  // next interstitial then meets the cap, not a video still on show.
  Advertising::advance(Advertising::settings().closeDelaySeconds);
  Advertising::close();
  ASSERT_FALSE(Advertising::isShowing());

  // Capped: the next interstitial is not ready, and asking for it changes nothing.
  ads.Show_Service_Video();
  EXPECT_FALSE(Advertising::isShowing());
  // No sequence is left waiting for the placement, so a refused request cannot bring up a video
  // later.
  EXPECT_EQ(engine.runningSequenceCount(), 0u);
}

TEST_F(AdsManagerTest, ARewardedVideoThatFailsLogsItsLineAndGrantsNothing) {
  Ads_Manager& ads = make("house");
  engine.runFrame();
  ads.rewardNumber = Ads_Manager::kCoinReward;
  ads.ShowServiceRewardedVideoAd();
  ASSERT_TRUE(Advertising::isShowing());
  Advertising::advance(Advertising::settings().rewardedSeconds);
  EXPECT_FALSE(Advertising::isShowing());
  EXPECT_FALSE(platform::Log::contains("Video failed to show."));
  EXPECT_FALSE(Progress::hasKey(keys::kCoins));

  // The failed result is handed to the callback directly. The line was absent just before, so this
  // call wrote it.
  ads.HandleShowResultOne(platform::ShowResult::failed);
  EXPECT_TRUE(platform::Log::contains("Video failed to show."));
}

// One row of the reward table: the number set on the manager, and the coins and spins it should
// add.
struct RewardCase {
  int rewardNumber;
  int coins;
  int spins;
};

class RewardTest : public AdsManagerTest, public ::testing::WithParamInterface<RewardCase> {};

TEST_P(RewardTest, GrantsTheRewardItNamesAndClearsIt) {
  const RewardCase& c = GetParam();
  // Starting amounts other than zero tell adding from overwriting: number 1 takes the coins from
  // 50 to 150 and leaves the spins at 4, while 2 and 3 take the spins from 4 to 5.
  Progress::setInt(keys::kCoins, 50);
  Progress::setInt(keys::kTotalSpin, 4);
  Ads_Manager& ads = make("house");
  ads.rewardNumber = c.rewardNumber;
  ads.Reward();
  EXPECT_EQ(Progress::getInt(keys::kCoins), 50 + c.coins);
  EXPECT_EQ(Progress::getInt(keys::kTotalSpin), 4 + c.spins);
  // The number is cleared even when it names no reward, as with 4 and -1, so one setting cannot be
  // granted twice.
  EXPECT_EQ(ads.rewardNumber, 0);
}

INSTANTIATE_TEST_SUITE_P(Kinds, RewardTest,
                         ::testing::Values(RewardCase{0, 0, 0}, RewardCase{1, 100, 0},
                                           RewardCase{2, 0, 1}, RewardCase{3, 0, 1},
                                           RewardCase{4, 0, 0}, RewardCase{-1, 0, 0}),
                         [](const auto& info) {
                           // A test name may not contain a minus sign, so the number is moved up
                           // by one: -1 becomes Kind0 and 4 becomes Kind5.
                           return "Kind" + std::to_string(info.param.rewardNumber + 1);
                         });

TEST_F(AdsManagerTest, QuittingResetsTheSlingKey) {
  make("house");
  Progress::setInt(keys::kCurrentUnlockedSling, 3);
  engine.runFrame();
  // The value survives the first frame, so the 0 found below comes from the quit notification.
  EXPECT_EQ(Progress::getInt(keys::kCurrentUnlockedSling), 3);
  engine.notifyApplicationQuit();
  EXPECT_EQ(Progress::getInt(keys::kCurrentUnlockedSling), 0);
}

}  // namespace
}  // namespace game
