/*
 * Drives the advertising service through its life: initialising, showing, closing, and refusing
 * what isn't ready. The service's state is static, so the fixture resets it before each test. Time
 * moves only when a test passes a new absolute time to advance(), which makes delays and caps
 * exact to check. What the service does comes back two ways: the presenter logs the calls it gets,
 * and a callback stores the result of a show.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/services/advertising.h"

namespace platform {
namespace {

class RecordingPresenter : public AdPresenter {
 public:
  // One list for all calls, so a test can compare their order as well as their number.
  std::vector<std::string> calls;
  void showAd(const PlacementContent& content) override {
    calls.push_back("show " + content.placement);
  }
  void showCloseControl() override { calls.push_back("close control"); }
  void hideAd() override { calls.push_back("hide"); }
};

class AdvertisingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Advertising::configure(AdvertisingSettings{});
    Advertising::reset();
    Advertising::setPresenter(&presenter);
    // The tests start at 100 s, and the later times are absolute: advance(150.0) means 50 s after
    // this, not 150.
    Advertising::advance(100.0);
  }
  // The presenter is a member of the fixture, so the service must let go of it before the fixture
  // is destroyed.
  void TearDown() override { Advertising::setPresenter(nullptr); }

  void showPlacement(const char* placement) {
    auto content = Advertising::placementContent(placement);
    ASSERT_TRUE(content);
    // The result arrives when the advertisement ends, not when this returns; until then it stays
    // empty.
    Advertising::show(*content, [this](ShowResult r) { result = r; });
  }

  RecordingPresenter presenter;
  std::optional<ShowResult> result;
};

TEST_F(AdvertisingTest, NothingIsReadyBeforeInitialisation) {
  EXPECT_FALSE(Advertising::isReady("video"));
  Advertising::initialize("", false);
  EXPECT_FALSE(Advertising::isInitialized());
  Advertising::initialize("1234567", true);
  EXPECT_TRUE(Advertising::isReady("video"));
  EXPECT_TRUE(Advertising::isReady("rewardedVideo"));
  EXPECT_FALSE(Advertising::isReady("banner")) << "unknown placements are never ready";
}

TEST_F(AdvertisingTest, InterstitialStaysUntilClosedAndThenIsCapped) {
  Advertising::initialize("1234567", false);
  showPlacement("video");
  EXPECT_TRUE(Advertising::isShowing());
  Advertising::close();  // the close control has not appeared yet
  EXPECT_TRUE(Advertising::isShowing());
  Advertising::advance(150.0);
  EXPECT_TRUE(Advertising::isShowing()) << "an interstitial does not close by itself";
  Advertising::close();
  EXPECT_EQ(result, ShowResult::finished);
  EXPECT_EQ(presenter.calls, (std::vector<std::string>{"show video", "close control", "hide"}));
  // The cap counts from the showing at 100, not the closing at 150, so it ends at 100 + 90 = 190.
  // At 189.9 it still holds, and at exactly 190 it is over.
  EXPECT_FALSE(Advertising::isReady("video")) << "capped for 90 s after it was shown";
  Advertising::advance(189.9);
  EXPECT_FALSE(Advertising::isReady("video"));
  Advertising::advance(190.0);
  EXPECT_TRUE(Advertising::isReady("video"));
}

TEST_F(AdvertisingTest, RewardedVideoFinishesOrIsSkipped) {
  Advertising::initialize("1234567", false);
  showPlacement("rewardedVideo");
  EXPECT_FALSE(Advertising::isReady("video")) << "one advertisement at a time";
  // Fifteen seconds after the start the video ends by itself, without close().
  Advertising::advance(115.0);
  EXPECT_EQ(result, ShowResult::finished);

  // Clears the first result, so that a second callback that never came could not pass unnoticed.
  result.reset();
  // Shown again at once: the rewarded video has no cap like the interstitial's. Closing at 118,
  // before its 15 s are over at 130, counts as skipped.
  showPlacement("rewardedVideo");
  Advertising::advance(118.0);  // the close control appears 3 s after it was shown at 115
  Advertising::close();
  EXPECT_EQ(result, ShowResult::skipped);
}

TEST_F(AdvertisingTest, ShowingWhatIsNotReadyFails) {
  // Nothing was initialised, so the content is made by hand instead of asking for the placement.
  // The callback has to run within show() itself, as no time passes before the check.
  Advertising::show(PlacementContent{"video", AdKind::interstitial},
                    [this](ShowResult r) { result = r; });
  EXPECT_EQ(result, ShowResult::failed);
  EXPECT_FALSE(Advertising::isShowing());
}

}  // namespace
}  // namespace platform
