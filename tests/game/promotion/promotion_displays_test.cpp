/*
 * Builds three kinds of promotion display by hand on bare objects and checks which picture comes
 * up, when it changes and which link it opens. Picture names end in their index, so a case can
 * tell from the sprite on show which entry of the parallel lists was picked and compare it with
 * the last link opened. Random choices are repeated over fixed seeds, which keeps the outcome the
 * same on every run. Objects built within one case stay in the same engine, so helpers that count
 * log lines or remember the latest display have to be read with that in mind.
 */
#include <gtest/gtest.h>

#include <set>
#include <stdexcept>
#include <string>

#include "game/promotion/central_ad_manager.h"
#include "game/promotion/gameplay_ads.h"
#include "game/promotion/iacp.h"
#include "game/state/custom_player_prefs.h"
#include "platform/core/random.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "tests/game/promotion/promotion_fixture.h"

namespace game {
namespace {

using platform::Image;
using platform::Progress;
using platform::SceneObject;

// --- the menu's picture, every second time ---

class CentralAdManagerTest : public testing::PromotionFixture {
 protected:
  // poster0 to poster3, paired by position with kStoreLinks. A case may replace them before it
  // calls buildMenu.
  std::vector<std::shared_ptr<platform::Sprite>> sprites = pictures(4, "poster");

  // One build of the menu: the manager on its object, its display inactive beneath it.
  CentralAdManager& buildMenu() {
    // The holder stays off until its fields are wired, so the manager does not wake without its
    // image. The display starts off too, so finding it on afterwards is the manager's doing. The
    // frame lets the manager make its choice.
    SceneObject& holder = engine.createObject("CentralAd");
    holder.setActive(false);
    SceneObject& display = engine.createObject("AdImage", &holder.transform());
    display.setActive(false);
    Image& image = display.addComponent<Image>();
    CentralAdManager& manager = holder.addComponent<CentralAdManager>();
    manager.CentralImage = &image;
    manager.CentralImageObj = &display;
    manager.AdSprites = sprites;
    holder.setActive(true);
    engine.runFrame();
    return manager;
  }
  // Looks at the whole hierarchy, so a display under a hidden holder counts as not shown.
  static bool shown(const CentralAdManager& manager) {
    return manager.CentralImageObj->activeInHierarchy();
  }
  static int storedPref() { return Progress::getInt(CustomPlayerPrefs::CentralAdPref()); }
};

// The store carries the rhythm from one build to the next. An empty store shows nothing and leaves
// kShowThisTime; the second build reads that, shows a picture and leaves kShownLastTime; the third
// behaves like the first.
TEST_F(CentralAdManagerTest, ShowsEverySecondBuildCountingInTheProgressStore) {
  CentralAdManager& first = buildMenu();
  EXPECT_FALSE(shown(first));
  EXPECT_FALSE(first.sceneObject().activeSelf()) << "no promotion this time hides the holder";
  EXPECT_EQ(storedPref(), CentralAdManager::kShowThisTime);

  CentralAdManager& second = buildMenu();
  EXPECT_TRUE(shown(second));
  EXPECT_TRUE(second.CentralImage->sprite());
  EXPECT_EQ(storedPref(), CentralAdManager::kShownLastTime);

  CentralAdManager& third = buildMenu();
  EXPECT_FALSE(shown(third));
  EXPECT_EQ(storedPref(), CentralAdManager::kShowThisTime);
}

TEST_F(CentralAdManagerTest, AStoredValueOutsideTheRhythmChangesNothing) {
  // 7 is neither of the two values the rhythm uses. Nothing is written back, so the rhythm does
  // not resume by itself.
  Progress::setInt(CustomPlayerPrefs::CentralAdPref(), 7);
  CentralAdManager& manager = buildMenu();
  EXPECT_TRUE(manager.sceneObject().activeSelf());
  EXPECT_FALSE(shown(manager));
  EXPECT_EQ(storedPref(), 7);
}

TEST_F(CentralAdManagerTest, EachPictureOpensItsOwnStorePage) {
  // Starts at the showing half of the rhythm, which saves building a menu that shows nothing.
  Progress::setInt(CustomPlayerPrefs::CentralAdPref(), CentralAdManager::kShowThisTime);
  CentralAdManager& manager = buildMenu();
  ASSERT_EQ(manager.MyDictionary.size(), 4u);
  for (std::size_t i = 0; i < sprites.size(); ++i) {
    // The link follows the sprite now on the image, so setting each one in turn reaches all four
    // without relying on the random choice.
    manager.CentralImage->setSprite(sprites[i]);
    manager.GoToAdLink();
    ASSERT_EQ(opened().size(), i + 1);
    EXPECT_EQ(opened().back(), CentralAdManager::kStoreLinks[i]) << "picture " << i;
  }
  // A set drops duplicates, so four entries mean that no two pictures share a page.
  std::set<std::string> links(opened().begin(), opened().end());
  EXPECT_EQ(links.size(), 4u);
}

TEST_F(CentralAdManagerTest, EveryPictureComesUpAndOpensThePageItIsPairedWith) {
  std::set<std::string> pictured;
  for (unsigned seed = 0; seed < 40; ++seed) {
    platform::Random::setSeed(seed);
    // The previous build left kShownLastTime behind, so the preference is put back before each
    // seed; otherwise no picture would come up and there would be no sprite to read.
    Progress::setInt(CustomPlayerPrefs::CentralAdPref(), CentralAdManager::kShowThisTime);
    CentralAdManager& manager = buildMenu();
    const std::string& name = manager.CentralImage->sprite()->name();
    pictured.insert(name);
    manager.GoToAdLink();
    // The last character is the index: "poster2" gives 2. This holds for up to ten pictures.
    std::size_t index = static_cast<std::size_t>(name.back() - '0');
    EXPECT_EQ(opened().back(), CentralAdManager::kStoreLinks[index]);
  }
  EXPECT_EQ(pictured.size(), 4u);
}

TEST_F(CentralAdManagerTest, AMissingPictureIsReportedAndLeavesTheImageAlone) {
  // Four empty entries, not an empty list, so there is still an index to draw and the entry found
  // there is null. The image keeps its empty sprite, and a tap then has no picture to find a link
  // for.
  sprites = {nullptr, nullptr, nullptr, nullptr};
  Progress::setInt(CustomPlayerPrefs::CentralAdPref(), CentralAdManager::kShowThisTime);
  CentralAdManager& manager = buildMenu();
  EXPECT_TRUE(platform::Log::contains("Null Exception Found On Sprite Array"));
  EXPECT_FALSE(manager.CentralImage->sprite());
  manager.GoToAdLink();
  EXPECT_TRUE(opened().empty());
}

// --- the gameplay offer, games not installed only ---

class GameplayAdsTest : public testing::PromotionFixture {
 protected:
  // The image of the offer built last. Each call of make replaces it, so shownGame speaks for the
  // newest offer alone.
  Image* display = nullptr;
  // Belongs to no game, so a case can tell that the picture was left untouched.
  std::shared_ptr<platform::Sprite> before = std::make_shared<platform::Sprite>();

  // Entry i of the three lists describes game i, and the component relies on that order. The lists
  // are filled before the first frame runs.
  GameplayAds& make(int games) {
    SceneObject& holder = engine.createObject("GameplayPromotion");
    SceneObject& shown = engine.createObject("AdImage", &holder.transform());
    display = &shown.addComponent<Image>();
    display->setSprite(before);
    shown.setActive(false);
    GameplayAds& ads = holder.addComponent<GameplayAds>();
    ads.currentAdImage = display;
    ads.adsImages = pictures(games, "game");
    for (int i = 0; i < games; ++i) {
      ads.gameBundleIds.push_back("example.tightspot.game" + std::to_string(i));
      ads.gamesLinks.push_back("https://tightspot.example/games/" + std::to_string(i));
    }
    engine.runFrame();
    return ads;
  }
  // The lambda holds its own copy of the set, because the query is called after this function has
  // returned.
  static void installed(std::set<std::string> ids) {
    platform::InstalledPackages::setQuery(
        [ids](const std::string& id) { return ids.count(id) > 0; });
  }
  int shownGame() const { return display->sprite()->name().back() - '0'; }
};

TEST_F(GameplayAdsTest, InstalledGamesAreNeverOfferedAndLinksStayWithTheirPictures) {
  installed({"example.tightspot.game1", "example.tightspot.game3"});
  std::set<int> offered;
  for (unsigned seed = 0; seed < 20; ++seed) {
    platform::Random::setSeed(seed);
    GameplayAds& ads = make(4);
    ads.ShowOurGameAd();
    ASSERT_TRUE(display->sceneObject().activeSelf());
    // With games 1 and 3 dropped, game 2 moves from entry 2 to entry 1. The links must lose the
    // same entries as the pictures, or the picture of game 2 would open the link of game 1.
    EXPECT_EQ(ads.totalGamesNotInstalled, 2);
    EXPECT_EQ(ads.gameBundleIds.size(), 2u);
    int game = shownGame();
    offered.insert(game);
    ads.OpenLink();
    EXPECT_EQ(opened().back(), "https://tightspot.example/games/" + std::to_string(game));
  }
  // Both remaining games come up within the 20 seeds, and no other does.
  EXPECT_EQ(offered, (std::set<int>{0, 2}));
}

TEST_F(GameplayAdsTest, WithEveryGameInstalledNothingIsShown) {
  installed({"example.tightspot.game0", "example.tightspot.game1", "example.tightspot.game2"});
  GameplayAds& ads = make(3);
  ads.ShowCustomAd();
  EXPECT_EQ(ads.totalGamesNotInstalled, 0);
  EXPECT_FALSE(display->sceneObject().activeSelf());
  // The sprite is still the one set by make, so no picture was drawn from the emptied lists.
  EXPECT_EQ(display->sprite(), before);
}

TEST_F(GameplayAdsTest, AFailedInstallationQueryCountsAsNotInstalled) {
  platform::InstalledPackages::setQuery(
      [](const std::string&) -> bool { throw std::runtime_error("package manager gone"); });
  // The exception must not leave ShowCustomAd. A game whose state cannot be learnt is offered, so
  // the count is 2 and not 0.
  GameplayAds& ads = make(2);
  ads.ShowCustomAd();
  EXPECT_EQ(ads.totalGamesNotInstalled, 2);
  EXPECT_TRUE(display->sceneObject().activeSelf());
}

TEST_F(GameplayAdsTest, WithoutANetworkNothingIsOffered) {
  platform::Network::setReachableOverride(false);
  GameplayAds& ads = make(2);
  EXPECT_FALSE(ads.CheckInternet());
  // No game is installed and both could be offered, so the missing network is what keeps the
  // display off.
  ads.ShowOurGameAd();
  EXPECT_FALSE(display->sceneObject().activeSelf());
}

TEST_F(GameplayAdsTest, MoreThan255GamesAreCutToTheFirst255) {
  GameplayAds& ads = make(300);
  for (unsigned seed = 0; seed < 10; ++seed) {
    platform::Random::setSeed(seed);
    // The first call cuts 300 games to 255, leaving indexes 0 to 254. Later calls on the same
    // component must leave the count alone and draw inside the shortened lists.
    ads.ShowCustomAd();
    EXPECT_EQ(ads.totalGamesNotInstalled, 255);
    EXPECT_LT(ads.rand, 255);
    EXPECT_EQ(display->sprite(), ads.adsImages[ads.rand]);
  }
  EXPECT_EQ(ads.gamesLinks.size(), 255u);
  EXPECT_EQ(ads.adsImages.size(), 255u);
  EXPECT_TRUE(platform::Log::contains(
      "GameplayAds on GameplayPromotion: gamesLinks (300), gameBundleIds (300) and adsImages "
      "(300) are cut to the first 255 games"));
}

TEST_F(GameplayAdsTest, ListsOfDifferentLengthsOfferOnlyTheGamesAllThreeDescribe) {
  GameplayAds& ads = make(3);
  // Game 2 has lost its link and game 0 is installed, which leaves game 1 as the one possible
  // choice, so no seed is needed. The query may be set after make because it is asked when the
  // offer is shown.
  ads.gamesLinks.pop_back();
  installed({"example.tightspot.game0"});
  ads.ShowCustomAd();
  EXPECT_EQ(ads.totalGamesNotInstalled, 1);
  EXPECT_EQ(shownGame(), 1);
}

TEST_F(GameplayAdsTest, ClosingHidesTheOfferAndTheFirstRunIsTheInstance) {
  GameplayAds& first = make(2);
  // This call also points display at the second offer, so the checks below look at that one. A
  // second component is left alive, but instance goes on naming the first.
  GameplayAds& second = make(2);
  EXPECT_EQ(GameplayAds::instance.get().get(), &first);
  EXPECT_FALSE(second.sceneObject().isDestroyed());
  second.ShowCustomAd();
  ASSERT_TRUE(display->sceneObject().activeSelf());
  second.CloseAd();
  EXPECT_FALSE(display->sceneObject().activeSelf());
}

// --- the icon button, a new icon every 3 seconds ---

class IacpTest : public testing::PromotionFixture {
 protected:
  // Runs no frame, so the case decides when the first icon is chosen and how long that frame is.
  // The image sits on the button's own object, where iconShown looks for it.
  IACP& make(int icons) {
    SceneObject& object = engine.createObject("InAppPromotion");
    object.addComponent<Image>();
    platform::Button& button = object.addComponent<platform::Button>();
    IACP& iacp = object.addComponent<IACP>();
    iacp.iAPButton = &button;
    iacp.gameIcons = pictures(icons, "icon");
    for (int i = 0; i < icons; ++i) {
      iacp.gameLinks.push_back("https://tightspot.example/games/" + std::to_string(i));
    }
    return iacp;
  }
  // Counts the log lines of every icon button built in the case, not of one.
  static int changes() { return logCount(IACP::kIconChangedLine); }
  static int iconShown(const IACP& iacp) {
    return iacp.iAPButton->getComponent<Image>()->sprite()->name().back() - '0';
  }
};

TEST_F(IacpTest, TheIconChangesAtOnceAndThenEveryThreeSecondsOfGameTime) {
  IACP& iacp = make(4);
  engine.runFrame(0.1f);
  EXPECT_EQ(changes(), 1);
  EXPECT_NE(iacp.gameIndex, 0) << "the first icon shown is never the first of the list";
  EXPECT_EQ(iconShown(iacp), iacp.gameIndex);
  // Together with the next wait this brackets the 3 second mark: no change 2.9 s after the first
  // icon, one change by 3.1 s.
  engine.runFor(2.9, 0.1f);
  EXPECT_EQ(changes(), 1);
  engine.runFor(0.2, 0.1f);
  EXPECT_EQ(changes(), 2);
  platform::Time::setTimeScale(0);
  engine.runFor(10, 0.1f);
  EXPECT_EQ(changes(), 2) << "a paused game keeps its icon";
  platform::Time::setTimeScale(1);
  // Thirty seconds hold ten intervals of 3, so the count goes from 2 to 12.
  engine.runFor(30, 0.1f);
  EXPECT_EQ(changes(), 12);
}

TEST_F(IacpTest, NeverTheSameIconTwiceInARow) {
  IACP& iacp = make(3);
  engine.runFrame();
  // With three icons a free draw would repeat about one time in three, so 60 changes would soon
  // show it.
  for (int i = 0; i < 60; ++i) {
    int previous = iacp.gameIndex;
    iacp.UpdateInAppPromtion();
    EXPECT_NE(iacp.gameIndex, previous);
    EXPECT_EQ(iacp.tempIndex, iacp.gameIndex);
  }
  // With two icons the choice is forced: the first frame lands on 1 and the next change goes back
  // to 0.
  IACP& pair = make(2);
  engine.runFrame();
  EXPECT_EQ(pair.gameIndex, 1);
  pair.UpdateInAppPromtion();
  EXPECT_EQ(pair.gameIndex, 0);
}

// With one icon there is no different index to find, so drawing until the index differs would not
// end. The three log lines are the first frame, the direct call and the first frame of the button
// without icons, so the line is written even when nothing new can be shown.
TEST_F(IacpTest, ASingleIconStaysOnShowInsteadOfHangingTheGame) {
  IACP& iacp = make(1);
  engine.runFrame();
  iacp.UpdateInAppPromtion();
  EXPECT_EQ(iacp.gameIndex, 0);
  EXPECT_EQ(iconShown(iacp), 0);
  make(0);
  engine.runFrame();
  EXPECT_EQ(changes(), 3);
}

TEST_F(IacpTest, ATapOpensTheLinkOfTheIconOnShow) {
  IACP& iacp = make(4);
  engine.runFrame();
  iacp.InAppPromotion();
  ASSERT_EQ(opened().size(), 1u);
  EXPECT_EQ(opened().back(), "https://tightspot.example/games/" + std::to_string(iacp.gameIndex));
  // One link is left while the index is 2, past the end of the list, so the count of opened links
  // stays at 1.
  iacp.gameLinks.resize(1);
  iacp.gameIndex = 2;
  iacp.InAppPromotion();
  EXPECT_EQ(opened().size(), 1u) << "an icon without a link opens nothing";
}

}  // namespace
}  // namespace game
