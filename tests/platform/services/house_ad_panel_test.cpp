/*
 * Plays the house advertisement panel against a small game screen with one button. Touches go into
 * the input system and frames carry them to the UI, while the advertising service, driven by its
 * own clock, tells the panel when to show, offer its close control and hide. A tap therefore needs
 * frames to run, but the close delay passes only through Advertising::advance(). The service, the
 * input system and the links are shared state, so they are set up again where a test depends on
 * them.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/input/input_system.h"
#include "platform/services/advertising.h"
#include "platform/services/house_ad_panel.h"
#include "platform/services/links.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"

namespace platform {
namespace {

// Averages the four corners, which works wherever the pivot lies: (0,0), (200,0), (200,200) and
// (0,200) add up to (400, 400) and give (100, 100). The object must have a RectTransform.
Vec2 centreOf(SceneObject& object) {
  Vec3 sum;
  for (const Vec3& corner : object.getComponent<RectTransform>()->worldCorners()) {
    sum += corner;
  }
  return {sum.x / 4, sum.y / 4};
}

class HouseAdPanelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InputSystem::current().setScreenSize(1280, 720);
    Advertising::configure(AdvertisingSettings{});
    Advertising::reset();
    Advertising::setPresenter(&panel);
    // The clock starts at 0, so a test can pass the close delay itself as the time at which the
    // control is due.
    Advertising::advance(0);
    Advertising::initialize("house", false);

    SceneObject& canvas = engine.createObject("GameCanvas");
    canvas.addComponent<Canvas>();
    SceneObject& button = engine.createObject("PauseButton", &canvas.transform());
    RectTransform& rect = button.addComponent<RectTransform>();
    rect.setSizeDelta({200, 200});
    button.addComponent<Image>();
    button.addComponent<Button>().onClick().addListener([this] { ++gameClicks; });
    gameButton = &button;
    // Runs one frame before any test, so the canvas and its button have been through the engine
    // when the first tap arrives.
    engine.runFrame();
  }
  // The panel belongs to the fixture, so the service must drop its pointer before the panel is
  // destroyed.
  void TearDown() override { Advertising::setPresenter(nullptr); }

  // Down and up fall in separate frames, so the UI sees a press and then a release, which together
  // make a click.
  void tap(Vec2 where) {
    InputSystem::current().feed().touchDown(0, where);
    engine.runFrame();
    InputSystem::current().feed().touchUp(0, where);
    engine.runFrame();
  }

  Engine engine;
  HouseAdPanel panel{{"More games", "Coming soon", "X", "Watch to the end", "", "See them",
                      "https://example.test/games"}};
  SceneObject* gameButton = nullptr;
  int gameClicks = 0;
};

TEST_F(HouseAdPanelTest, TheAdvertisementTakesEveryTouchUntilClosed) {
  tap(centreOf(*gameButton));
  ASSERT_EQ(gameClicks, 1) << "the game's button works before the advertisement";

  Advertising::show(*Advertising::placementContent("video"));
  ASSERT_NE(panel.root(), nullptr);
  engine.runFrame();
  // Same spot as the tap that worked before, so the unchanged count is due to the panel lying over
  // the button.
  tap(centreOf(*gameButton));
  EXPECT_EQ(gameClicks, 1) << "the backdrop takes the touch";
  EXPECT_FALSE(panel.closeControl()->activeSelf());

  Advertising::advance(AdvertisingSettings{}.closeDelaySeconds);
  ASSERT_TRUE(panel.closeControl()->activeSelf());
  // The control has just become active; a frame passes before its corners are used for the tap.
  engine.runFrame();
  tap(centreOf(*panel.closeControl()));
  EXPECT_FALSE(Advertising::isShowing());
  EXPECT_EQ(panel.root(), nullptr);

  tap(centreOf(*gameButton));
  EXPECT_EQ(gameClicks, 2) << "the game's button works again";
}

// Nothing of the game shows through; the action button opens its link, and closes the
// advertisement once its close control is up.
TEST_F(HouseAdPanelTest, TheAdvertisementIsOpaqueAndItsActionOpensItsLink) {
  // Keeps the test from opening a real browser; the addresses asked for are read from opened().
  Links::setHeadless(true);
  Links::reset();
  Advertising::show(*Advertising::placementContent("video"));
  engine.runFrame();
  Image* backdrop = panel.root()->transform().find("Backdrop")->sceneObject().getComponent<Image>();
  EXPECT_EQ(backdrop->color().a, 1);
  ASSERT_NE(panel.actionControl(), nullptr);
  tap(centreOf(*panel.actionControl()));
  EXPECT_EQ(Links::opened(), std::vector<std::string>{"https://example.test/games"});
  // The first tap comes at time 0, before the close delay, so it opens the link and leaves the
  // advertisement up. The same tap after the delay also closes it.
  EXPECT_TRUE(Advertising::isShowing()) << "it keeps its shortest time";
  Advertising::advance(AdvertisingSettings{}.closeDelaySeconds);
  tap(centreOf(*panel.actionControl()));
  EXPECT_FALSE(Advertising::isShowing());
}

TEST_F(HouseAdPanelTest, ThePanelOutlivesASceneLoad) {
  Advertising::show(*Advertising::placementContent("video"));
  // Checks the mark on the panel's root object that lets it stay when the engine changes scenes.
  ASSERT_TRUE(panel.root()->keptAcrossLoads());
}

}  // namespace
}  // namespace platform
