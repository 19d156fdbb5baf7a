// The menu scene as shipped: the menu component is wired to its panels, links and all 45 lock
// images; every level button reaches its own level; taps go through the pointer dispatch; the
// back key brings up the quit question over the promotion placement; the layout keeps the
// middle of the left half free for the car on show from 4:3 to 21:9.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/menus/main_menu.h"
#include "game/menus/panel_toggles.h"
#include "game/state/custom_player_prefs.h"
#include "game/state/game_manager.h"
#include "platform/core/engine.h"
#include "platform/input/input_system.h"
#include "platform/scene/scene_loader.h"
#include "platform/services/links.h"
#include "platform/store/progress.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "tests/game/shipped_scene.h"

namespace game {
namespace {

using platform::Progress;
using platform::SceneObject;

// The picture of our other games on the menu, which the quit question hides while it asks.
constexpr const char* kPromotionPicture = "MenuPromotion/CentralAd/AdImage";

// Loaded by open(), and again in place of whatever scene the menu asks for.
constexpr const char* kMenuScene = "MainMenu - Baked";

// Runs the shipped scene, with the engine and its loader taken from ShippedScene. A test stores
// its progress, calls open(), then drives the menu by taps or keys and reads the scene back by
// object paths. After a scene load `menu` has to be looked up again, because the scene it belonged
// to has been replaced.
class MenuSceneTest : public ::testing::Test, protected ShippedScene {
 protected:
  MainMenu* menu = nullptr;
  // The last scene asked for; empty as long as nothing was.
  std::string loaded;

  MenuSceneTest() {
    platform::Links::setHeadless(true);
    platform::Links::reset();
  }

  void open(int width = 1280, int height = 720) {
    // Set before the scene is loaded, so that the first layout is already made for this screen.
    platform::InputSystem::current().setScreenSize(width, height);
    ASSERT_TRUE(load(kMenuScene));
    menu = engine.findObjectOfType<MainMenu>();
    ASSERT_TRUE(menu);
    // Scene loads asked for from here on are noted, and the menu is built again in their place.
    engine.setSceneLoader([this](platform::Engine& target, const std::string& name) {
      // Whatever is asked for, the menu scene is what gets loaded. That lets one test start level
      // after level without ever leaving the menu.
      loaded = name;
      return loader.loadScene(target, kMenuScene);
    });
    engine.runFrame();
  }

  // Found whether shown or not.
  SceneObject& path(const std::string& objectPath) {
    // Without a slash, find() gives npos and the whole path is the root's name.
    std::string root = objectPath.substr(0, objectPath.find('/'));
    for (SceneObject* object : engine.rootObjects()) {
      if (object->name() == root) {
        if (root == objectPath) {
          return *object;
        }
        // The rest of the path is searched below the root: "MainMenuPanel/PlayButton" looks for
        // "PlayButton" under MainMenuPanel. If it is missing there, the loop goes on to a further
        // root of the same name.
        platform::Transform* found = object->transform().find(objectPath.substr(root.size() + 1));
        if (found) {
          return found->sceneObject();
        }
      }
    }
    // A fatal assertion needs a function returning void, so the failure is recorded here and some
    // existing object is returned to keep the reference valid.
    ADD_FAILURE() << "no " << objectPath;
    return *engine.rootObjects().front();
  }
  // Corners 0 and 2 lie opposite each other, so their difference gives width and height. The
  // object must have a RectTransform.
  platform::UiRect screenRect(const std::string& objectPath) {
    auto corners = path(objectPath).getComponent<platform::RectTransform>()->worldCorners();
    return {corners[0].x, corners[0].y, corners[2].x - corners[0].x, corners[2].y - corners[0].y};
  }
  // Presses and lifts one finger at the object's centre with a frame for each, so the tap takes
  // the real route through the pointer dispatch. The object must be on show, and anything lying
  // over it that accepts touches would take the tap instead.
  void tap(const std::string& objectPath) {
    platform::Vec2 centre = screenRect(objectPath).center();
    platform::InputSystem::current().feed().touchDown(0, centre);
    engine.runFrame();
    platform::InputSystem::current().feed().touchUp(0, centre);
    engine.runFrame();
  }
  static std::string levelButton(int level) {
    // Twenty levels to a page: 20 is still on page 1, 21 begins page 2, and 41 to 45 are on page
    // 3.
    int page = level <= 20 ? 1 : level <= 40 ? 2 : 3;
    return "LevelSelectionPanel/Page" + std::to_string(page) + "/LevelButton" +
           std::to_string(level);
  }
};

TEST_F(MenuSceneTest, TheMenuIsWiredToItsPanelsLinksAndLockImages) {
  open();
  EXPECT_EQ(menu->mainMenu.get(), &path("MainMenuPanel"));
  EXPECT_EQ(menu->levelSelectionMenu.get(), &path("LevelSelectionPanel"));
  EXPECT_EQ(menu->quitGamePanel.get(), &path("QuitPanel"));
  for (const std::string& link : {menu->moregamesLink, menu->rateusLink, menu->privacyLink}) {
    // rfind with start 0 can match only at the very beginning, so this asks whether the link
    // starts with https.
    EXPECT_EQ(link.rfind("https://", 0), 0u) << link;
  }
  for (int level = 1; level <= MainMenu::kLevelCount; ++level) {
    const platform::Image* lock = menu->l[static_cast<std::size_t>(level - 1)].get();
    ASSERT_TRUE(lock) << level;
    // Compares addresses, so two lock images swapped in the array would be caught even though each
    // slot is filled.
    EXPECT_EQ(&lock->sceneObject(), &path(levelButton(level) + "/Lock")) << level;
    EXPECT_FALSE(lock->raycastTarget()) << "a lock never takes the tap meant for its button";
    // With no level completed, level 1 is the only one without its lock showing.
    EXPECT_EQ(lock->enabled(), level != 1) << level;
  }
  EXPECT_FALSE(path("LevelSelectionPanel").activeSelf());
  auto* quit = path("QuitPanel").getComponent<game::OnQuitEnable>();
  ASSERT_TRUE(quit);
  EXPECT_EQ(quit->MainMenuInHouseAd.get(), &path(kPromotionPicture))
      << "the quit question hides the picture of our other games";
}

TEST_F(MenuSceneTest, EveryLevelButtonStartsItsOwnLevelOnceTheOneBeforeIsCompleted) {
  open();
  for (int level = 1; level <= MainMenu::kLevelCount; ++level) {
    SCOPED_TRACE(level);
    auto* button = path(levelButton(level)).getComponent<platform::Button>();
    ASSERT_TRUE(button);
    // Each level loads the same scene name, so the one noted for the level before has to be wiped
    // or it would pass for this one.
    loaded.clear();
    // Invoked directly, not tapped: the selection and most of its pages are hidden here, and a tap
    // would not reach the buttons.
    button->onClick().invoke();
    engine.runFrame();
    EXPECT_EQ(loaded, "Scene01");
    // The stored number counts from 0, the registry's text from 1: level 7 gives 6 and "7".
    EXPECT_EQ(Progress::getInt(keys::kLevelNumber), level - 1);
    EXPECT_EQ(GameManager::instance->LevelBeingPlayed, std::to_string(level));
    if (level < MainMenu::kLevelCount) {
      // Opens the next level for the next round of the loop; after level 45 there is none.
      Progress::setInt(keys::completionKey(level), 1);
      engine.runFrame();
      // The load built the scene anew, so the earlier pointer no longer belongs to the menu on
      // show.
      menu = engine.findObjectOfType<MainMenu>();
      ASSERT_TRUE(menu);
      // The array counts from 0, so l[level] is the lock of the level after this one: after level
      // 1 it is l[1], the lock of level 2.
      EXPECT_FALSE(menu->l[static_cast<std::size_t>(level)]->enabled());
    }
  }
}

TEST_F(MenuSceneTest, PlayOpensTheFirstPageWhereALockedLevelIgnoresItsTap) {
  open();
  tap("MainMenuPanel/PlayButton");
  ASSERT_TRUE(path("LevelSelectionPanel").activeInHierarchy());
  EXPECT_FALSE(path("MainMenuPanel").activeSelf());
  EXPECT_TRUE(path("LevelSelectionPanel/Page1").activeSelf());
  EXPECT_FALSE(path("LevelSelectionPanel/Page2").activeSelf());
  // The lock image lets touches through, so the tap does reach the button; the level stays shut
  // because level 1 is not completed.
  tap(levelButton(2));
  EXPECT_TRUE(loaded.empty());
  tap("LevelSelectionPanel/Page1/NextPageButton");
  EXPECT_TRUE(path("LevelSelectionPanel/Page2").activeSelf());
  EXPECT_FALSE(path("LevelSelectionPanel/Page1").activeSelf());
  // On to page 3 and back over page 2 to page 1. These are real taps, so a button that led to the
  // wrong page would make the following tap miss.
  tap("LevelSelectionPanel/Page2/NextPageButton");
  tap("LevelSelectionPanel/Page3/PreviousPageButton");
  tap("LevelSelectionPanel/Page2/PreviousPageButton");
  EXPECT_TRUE(path("LevelSelectionPanel/Page1").activeSelf());
  tap(levelButton(1));
  EXPECT_EQ(loaded, "Scene01");
}

TEST_F(MenuSceneTest, TheSelectionOpensOnThePageOfTheLevelPlayedLast) {
  // Counted from 0, so this is level 43, which has its button on page 3. It is stored before
  // open() so that the selection finds it when first shown.
  Progress::setInt(keys::kLevelNumber, 42);
  open();
  tap("MainMenuPanel/PlayButton");
  EXPECT_TRUE(path("LevelSelectionPanel/Page3").activeSelf());
  EXPECT_FALSE(path("LevelSelectionPanel/Page1").activeSelf());
  tap("LevelSelectionPanel/BackButton");
  EXPECT_TRUE(path("MainMenuPanel").activeSelf());
  EXPECT_FALSE(path("LevelSelectionPanel").activeSelf());
}

TEST_F(MenuSceneTest, TheBackKeyAsksBeforeLeavingAndHidesThePromotionMeanwhile) {
  open();
  platform::InputSystem::current().feed().keyDown(platform::kBackKey);
  engine.runFrame();
  // No frame is run for the release here; the first frame of the next tap takes it in. Without the
  // release, the second key down below would not be a new press.
  platform::InputSystem::current().feed().keyUp(platform::kBackKey);
  EXPECT_TRUE(path("QuitPanel").activeSelf());
  EXPECT_FALSE(path(kPromotionPicture).activeSelf());
  tap("QuitPanel/NoButton");
  EXPECT_FALSE(path("QuitPanel").activeSelf());
  EXPECT_TRUE(path(kPromotionPicture).activeSelf());
  EXPECT_FALSE(engine.quitRequested());
  platform::InputSystem::current().feed().keyDown(platform::kBackKey);
  engine.runFrame();
  tap("QuitPanel/YesButton");
  EXPECT_TRUE(engine.quitRequested());
}

TEST_F(MenuSceneTest, TheGarageAndTheLinksAnswerTheirButtons) {
  open();
  tap("MainMenuPanel/PrivacyButton");
  tap("MainMenuPanel/MoreGamesButton");
  tap("MainMenuPanel/RateButton");
  // The order is that of the taps above: privacy, more games, rating.
  EXPECT_EQ(platform::Links::opened(),
            (std::vector<std::string>{menu->privacyLink, menu->moregamesLink, menu->rateusLink}));
  // Left until last because the garage load replaces the scene, and with it the menu whose links
  // were just compared.
  tap("MainMenuPanel/GarageButton");
  // The wait and 0.05 s more, so that the load has been asked for when it is checked.
  engine.runFor(MainMenu::kGarageDelaySeconds + 0.05);
  EXPECT_EQ(loaded, "Garage");
}

// Each tile shows its level's best rating: the earned stars gold inside white rims, the rest
// clear; a turned page still shows them when it comes back. The menu and the selection both
// show the star total.
TEST_F(MenuSceneTest, LevelTilesShowTheirBestRatingAndBothPanelsTheStarTotal) {
  // Ratings are stored for each level under its number as text, and the total under a key of its
  // own. The total is not added up from the ratings, so 3 + 1 = 4 is written by hand.
  Progress::setInt(keys::starKey(std::string("1")), 3);
  Progress::setInt(keys::starKey(std::string("2")), 1);
  Progress::setInt(CustomPlayerPrefs::PlayerStarAmount(), 4);
  // Opens level 2, which is what leaves its tile without a lock at the end, while level 3 keeps
  // its own.
  Progress::setInt(keys::completionKey(1), 1);
  open();
  // The group object is itself the first star, and the second and third are its children; for
  // level 2 they lie under "LevelButton2/2/Stars".
  auto stars = [&](int level) {
    std::string group = levelButton(level) + "/" + std::to_string(level) + "/Stars";
    return std::vector<SceneObject*>{&path(group), &path(group + "/Star2"),
                                     &path(group + "/Star3")};
  };
  // Counts the opaque stars. Alpha must be exactly 0 or 1, and an opaque star needs almost no
  // blue, so white or half-faded stars fail.
  auto earned = [&](int level) {
    int count = 0;
    for (SceneObject* star : stars(level)) {
      platform::Color c = star->getComponent<platform::Image>()->color();
      EXPECT_TRUE(c.a == 0 || (c.a == 1 && c.b < 0.1f)) << level << ": gold or clear";
      count += c.a == 1 ? 1 : 0;
    }
    return count;
  };
  // The leading space belongs to the text shown.
  EXPECT_EQ(path("MainMenuPanel/StarTotal/Total").getComponent<platform::Text>()->text(), " 4");
  tap("MainMenuPanel/PlayButton");
  EXPECT_EQ(path("LevelSelectionPanel/StarTotal/Total").getComponent<platform::Text>()->text(),
            " 4");
  EXPECT_EQ(earned(1), 3);
  EXPECT_EQ(earned(2), 1);
  EXPECT_EQ(earned(3), 0);
  // Turning to page 2 and back hides and shows the tiles again, which must not wipe their stars.
  tap("LevelSelectionPanel/Page1/NextPageButton");
  tap("LevelSelectionPanel/Page2/PreviousPageButton");
  EXPECT_EQ(earned(1), 3) << "the page came back with its ratings";
  EXPECT_EQ(earned(2), 1);
  // Level 2 has earned one star, yet all three of its rims must be white.
  for (int rim = 1; rim <= 3; ++rim) {
    const platform::Image* outline =
        path(levelButton(2) + "/2/Outline" + std::to_string(rim)).getComponent<platform::Image>();
    EXPECT_EQ(outline->color(), platform::Color::white());
  }
  // A locked tile is covered, greyed, by its lock; an open one shows its face.
  EXPECT_FALSE(path(levelButton(2) + "/Lock").getComponent<platform::Image>()->enabled());
  EXPECT_TRUE(path(levelButton(3) + "/Lock").getComponent<platform::Image>()->enabled());
}

class MenuLayoutTest : public MenuSceneTest,
                       public ::testing::WithParamInterface<std::pair<int, int>> {};

TEST_P(MenuLayoutTest, ButtonsStayOnTheRightAndClearOfTheCarOnShow) {
  auto [width, height] = GetParam();
  open(width, height);
  // Laid out in the menu's area: the screen held sideways, a landscape box held upright.
  platform::UiRect area = path("MainMenuPanel").getComponent<platform::Canvas>()->area();
  // `w` is the area's right edge and `h` its height, so vertical positions have to start from
  // area.y.
  float w = area.xMax(), h = area.height;
  // The car on show stands in the middle of the left half.
  platform::UiRect car{w * 0.2f, area.y + h * 0.3f, w * 0.25f, h * 0.35f};
  for (const char* button :
       {"MainMenuPanel/PlayButton", "MainMenuPanel/GarageButton", "MainMenuPanel/MoreGamesButton",
        "MainMenuPanel/PrivacyButton", "MainMenuPanel/RateButton"}) {
    platform::UiRect r = screenRect(button);
    EXPECT_GE(r.xMin(), car.xMax()) << button;
    EXPECT_LE(r.xMax(), w) << button;
    EXPECT_GE(r.yMin(), area.y) << button;
    EXPECT_LE(r.yMax(), area.yMax()) << button;
  }
  EXPECT_LT(screenRect(kPromotionPicture).xMax(), screenRect("MainMenuPanel/Title").xMin())
      << "the promotion placement and the title do not overlap";
  // The comparisons are strict, so two rectangles that merely share an edge do not overlap: 0 to
  // 10 and 10 to 20 are clear of each other.
  auto overlap = [](const platform::UiRect& a, const platform::UiRect& b) {
    return a.xMin() < b.xMax() && b.xMin() < a.xMax() && a.yMin() < b.yMax() && b.yMin() < a.yMax();
  };
  // The star total and the settings' gear each have a corner of their own, clear of the title.
  platform::UiRect total = screenRect("MainMenuPanel/StarTotal");
  platform::UiRect gear = screenRect("MainMenuPanel/SettingsButton");
  platform::UiRect title = screenRect("MainMenuPanel/Title");
  EXPECT_FALSE(overlap(total, gear));
  EXPECT_FALSE(overlap(total, title));
  EXPECT_FALSE(overlap(gear, title));
  EXPECT_TRUE(total.xMin() >= area.x && gear.xMax() <= w) << "both inside the menu's area";
  tap("MainMenuPanel/PlayButton");
  // With no level number stored the selection opens on page 1, which holds all four of these
  // tiles.
  for (int level : {1, 5, 16, 20}) {
    platform::UiRect tile = screenRect(levelButton(level));
    EXPECT_FALSE(overlap(tile, screenRect("LevelSelectionPanel/BackButton"))) << level;
    EXPECT_FALSE(overlap(tile, screenRect("LevelSelectionPanel/Page1/NextPageButton"))) << level;
    EXPECT_FALSE(overlap(tile, screenRect("LevelSelectionPanel/Title"))) << level;
    EXPECT_GE(tile.xMin(), 0) << level;
    EXPECT_LE(tile.xMax(), w) << level;
  }
}

// 4:3, 16:9 and 21:9 held sideways, and 16:9 held upright.
INSTANTIATE_TEST_SUITE_P(AspectRatios, MenuLayoutTest,
                         ::testing::Values(std::pair{1024, 768}, std::pair{1280, 720},
                                           std::pair{2520, 1080}, std::pair{720, 1280}),
                         [](const auto& info) {
                           return std::to_string(info.param.first) + "x" +
                                  std::to_string(info.param.second);
                         });

}  // namespace
}  // namespace game
