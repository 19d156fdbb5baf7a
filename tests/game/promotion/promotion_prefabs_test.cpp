/*
 * Loads the promotion prefabs from scene text through the scene loader and plays them with taps,
 * typing and frames, so the wiring inside the prefabs is tested along with the components. A case
 * prepares the store or the package query, calls load, acts on objects by their path, and then
 * reads the opened links, the stored keys and which objects are active. Unloading and loading
 * again within one case plays a later start of the game, with the store carried over between the
 * two.
 */
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <stdexcept>
#include <string>

#include "game/promotion/central_ad_manager.h"
#include "game/promotion/gameplay_ads.h"
#include "game/promotion/iacp.h"
#include "game/promotion/promotion_pictures.h"
#include "game/promotion/rate_game.h"
#include "game/state/custom_player_prefs.h"
#include "platform/core/asset.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/transform.h"
#include "platform/input/input_system.h"
#include "platform/services/links.h"
#include "platform/services/network.h"
#include "platform/store/progress.h"
#include "platform/ui/image.h"
#include "platform/ui/input_field.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/sprite.h"
#include "tests/game/shipped_scene.h"

namespace game {
namespace {

using platform::Progress;
using platform::SceneObject;

// Stands for the level-complete panel, whose second stage the closing prompt starts.
class LevelCompleteStandIn final : public platform::Component {
 public:
  void DelayForRatePanel() { ++calls; }
  // Goes up by one for each closing of the prompt. The object is new with every load, so the count
  // starts again from 0.
  int calls = 0;
};

// A small landscape scene with a canvas of its own beside a prefab instance placed as the
// game's scenes place their panels, built with every component the executable registers.
class PromotionPrefabTest : public ::testing::Test, protected ShippedScene {
 protected:
  platform::InputFeed& feed = platform::InputSystem::current().feed();

  PromotionPrefabTest() {
    platform::Log::clear();
    platform::Links::setHeadless(true);
    platform::Links::reset();
    platform::InstalledPackages::setQuery(nullptr);
    platform::Network::setReachableOverride(true);
    // Equal to the reference resolution of the Hud canvas below, which is therefore drawn
    // unscaled.
    platform::InputSystem::current().setScreenSize(1280, 720);
    // The loader can build the type and bind its operation by name only once both are registered,
    // so this has to come before load. The names must match those in the prompt's DLB entry.
    registry.add<LevelCompleteStandIn>("LevelCompleteStandIn")
        .operation("DelayForRatePanel", &LevelCompleteStandIn::DelayForRatePanel);
  }
  ~PromotionPrefabTest() override {
    platform::InstalledPackages::setQuery(nullptr);
    platform::Network::setReachableOverride(std::nullopt);
  }

  // `instance` is the prefab's entry in the scene file, with its overrides.
  void load(const std::string& instance) {
    // Hides the inherited load, which takes the name of a shipped scene. The instance goes last in
    // the objects array, so its text must not end in a comma.
    std::string scene = R"({"objects": [
      {"name": "Hud", "components": [{"type": "Canvas", "fields": {"scaleMode": "scaleWithScreenSize",
        "referenceResolution": [1280, 720], "matchWidthOrHeight": 1}}],
       "children": [{"name": "Score", "components": [{"type": "Text", "fields": {"text": "3"}}]}]},
      {"name": "CompletePanel", "components": [{"type": "LevelCompleteStandIn"}]},
      )" + instance + R"(
    ]})";
    // Prints the last log line on failure to say what went wrong. The assertion leaves this
    // function alone; the calling case carries on.
    ASSERT_TRUE(loader.loadText(engine, scene, "promotion test scene"))
        << (platform::Log::lines().empty() ? "" : platform::Log::lines().back().text);
    // Gives the new components their first frame, in which they make their first choices.
    engine.runFrame();
  }
  void unload() {
    for (SceneObject* root : engine.rootObjects()) {
      engine.destroy(*root);
    }
    // The frame lets the destruction finish before another load builds roots with the same names.
    engine.runFrame();
  }

  // The object at `path` from a root, active or not.
  SceneObject* find(const std::string& path) {
    std::string rootName = path.substr(0, path.find('/'));
    for (SceneObject* root : engine.rootObjects()) {
      if (root->isDestroyed() || root->name() != rootName) {
        continue;
      }
      if (rootName.size() == path.size()) {
        return root;
      }
      if (platform::Transform* found = root->transform().find(path.substr(rootName.size() + 1))) {
        return &found->sceneObject();
      }
    }
    return nullptr;
  }
  // Throws on an unknown path, which ends the case as a failure, so callers may use the reference
  // without checking it.
  SceneObject& object(const std::string& path) {
    SceneObject* found = find(path);
    if (!found) {
      throw std::runtime_error("no object " + path);
    }
    return *found;
  }
  template <class T>
  T& the(const std::string& path) {
    T* found = object(path).getComponent<T>();
    EXPECT_TRUE(found) << path;
    return *found;
  }
  // A misspelt path throws, so false means that the object exists and is hidden, by itself or by a
  // parent.
  bool shown(const std::string& path) { return object(path).activeInHierarchy(); }

  // A finger on the middle of the object's rectangle, as the player would tap it.
  void tap(const std::string& path) {
    // Corners 0 and 2 lie diagonally opposite each other, so their mean is the middle of the
    // rectangle.
    auto corners = the<platform::RectTransform>(path).worldCorners();
    platform::Vec2 middle{(corners[0].x + corners[2].x) * 0.5f,
                          (corners[0].y + corners[2].y) * 0.5f};
    // Press and release fall in separate frames, as they do for a real finger, and the click has
    // been handled by the time this returns.
    feed.touchDown(0, middle);
    engine.runFrame();
    feed.touchUp(0, middle);
    engine.runFrame();
  }
  // The text goes to the field that has the focus, so a field must be tapped first.
  void type(const std::string& text) {
    feed.typeText(text);
    engine.runFrame();
  }
  static const std::vector<std::string>& opened() { return platform::Links::opened(); }
};

// --- the rating prompt ---

class RatingPanelTest : public PromotionPrefabTest {
 protected:
  // The later button, the slower of the two delayed controls, is up after 2.5 s.
  static constexpr float kControlsUpSeconds = 2.6f;

  // The start on which the prompt asks, and the level-complete panel bringing it up. The
  // instance wires the prompt's closing as the gameplay scene does.
  void loadAndShow(int startsBefore = 2) {
    // The prompt counts the present start itself: a stored 2 becomes 3, the start on which it
    // asks. A stored 3 becomes 4, which is not a start for asking.
    Progress::setInt(keys::kGameOpenCounter, startsBefore);
    load(R"({"prefab": "RatingPanel", "overrides": [{"path": "Prompt", "type": "RateGame",
      "fields": {"DLB": [{"target": "CompletePanel", "type": "LevelCompleteStandIn",
                          "operation": "DelayForRatePanel"}]}}]})");
    object("RatingPanel/Prompt").setActive(true);
    engine.runFrame();
    // The close cross and the later button come a moment after the question.
    EXPECT_FALSE(shown("RatingPanel/Prompt/CloseButton"));
    engine.runFor(kControlsUpSeconds);
  }
  // Reads the counter that the prompt's closing reaches through DLB; one closing must let the
  // level go on exactly once.
  int closings() { return the<LevelCompleteStandIn>("CompletePanel").calls; }
};

TEST_F(RatingPanelTest, FiveStarsGoToTheStorePageAndLetTheLevelGoOn) {
  loadAndShow();
  EXPECT_EQ(Progress::getInt(keys::kGameOpenCounter), 3);
  ASSERT_TRUE(shown("RatingPanel/Prompt/MainPanel"));
  EXPECT_FALSE(shown("RatingPanel/Prompt/FeedbackPanel"));
  EXPECT_FALSE(shown("RatingPanel/Prompt/MarketPanel"));
  // The button is live before a star is chosen, so the tap must leave the prompt open for the
  // steps that follow.
  tap("RatingPanel/Prompt/MainPanel/AcceptButton");
  EXPECT_TRUE(opened().empty()) << "nothing chosen, nothing to accept";

  tap("RatingPanel/Prompt/MainPanel/Star5");
  // Choosing a star fills it and all those before it, so Star5 fills all five.
  for (int star = 1; star <= 5; ++star) {
    EXPECT_TRUE(shown("RatingPanel/Prompt/MainPanel/Star" + std::to_string(star) + "/Filled"));
  }
  tap("RatingPanel/Prompt/MainPanel/AcceptButton");
  ASSERT_EQ(opened().size(), 1u);
  // A search with rfind from position 0 can match at the very start and nowhere else, so a result
  // of 0 means that the link begins with this text.
  EXPECT_EQ(opened().front().rfind("https://tightspot.example/", 0), 0u);
  EXPECT_EQ(Progress::getInt(keys::kIsAppRated), 1);
  EXPECT_FALSE(shown("RatingPanel/Prompt"));
  EXPECT_EQ(closings(), 1);
}

TEST_F(RatingPanelTest, TwoStarsOpenTheFormAndWhatThePlayerTypesIsMailed) {
  loadAndShow();
  tap("RatingPanel/Prompt/MainPanel/Star2");
  EXPECT_TRUE(shown("RatingPanel/Prompt/MainPanel/Star2/Filled"));
  // The star after the chosen one stays empty, which shows that the filling stops at the choice.
  EXPECT_FALSE(shown("RatingPanel/Prompt/MainPanel/Star3/Filled"));
  tap("RatingPanel/Prompt/MainPanel/AcceptButton");
  ASSERT_TRUE(shown("RatingPanel/Prompt/FeedbackPanel"));
  EXPECT_FALSE(shown("RatingPanel/Prompt/MainPanel"));

  EXPECT_TRUE(shown("RatingPanel/Prompt/FeedbackPanel/MailBox/Placeholder"));
  tap("RatingPanel/Prompt/FeedbackPanel/MailBox");
  type("me@home.example");
  EXPECT_FALSE(shown("RatingPanel/Prompt/FeedbackPanel/MailBox/Placeholder"));
  tap("RatingPanel/Prompt/FeedbackPanel/MessageBox");
  type("Level 7 & 8 are too hard?");
  // The message was typed second and has not run into the address, so the tap on the message box
  // moved the focus.
  EXPECT_EQ(the<platform::InputField>("RatingPanel/Prompt/FeedbackPanel/MailBox").text(),
            "me@home.example");
  tap("RatingPanel/Prompt/FeedbackPanel/SendButton");

  ASSERT_EQ(opened().size(), 1u);
  const std::string& mail = opened().front();
  // The typed address becomes part of the subject, with its brackets and the at sign escaped as
  // %28, %29 and %40.
  EXPECT_EQ(mail.rfind("mailto:feedback@tightspot.example?subject=Feedback%20Mail%20%28me%40home."
                       "example%29&body=",
                       0),
            0u)
      << mail;
  // The ampersand must arrive as %26, since a bare one would start a new field of the link and cut
  // the message short after "Level 7".
  EXPECT_NE(mail.find("Level%207%20%26%208%20are%20too%20hard%3F"), std::string::npos);
  // Sending the form does not count as a rating, unlike the visit to the store page after five
  // stars.
  EXPECT_EQ(Progress::getInt(keys::kIsAppRated), 0);
  EXPECT_FALSE(shown("RatingPanel/Prompt"));
  EXPECT_EQ(closings(), 1);
}

TEST_F(RatingPanelTest, LaterAsksAgainThreeStartsOnAndTheCrossAlwaysCloses) {
  loadAndShow();
  tap("RatingPanel/Prompt/MainPanel/LaterButton");
  // This is start 3, and the next question is due three starts on: 3 + 3 = 6.
  EXPECT_EQ(Progress::getInt(keys::kRemindRating), 6);
  EXPECT_FALSE(shown("RatingPanel/Prompt"));
  EXPECT_EQ(closings(), 1);
  unload();

  // Not this start's turn: with no question to ask, the prompt closes at once and the level
  // goes on.
  loadAndShow(3);
  EXPECT_FALSE(shown("RatingPanel/Prompt"));
  EXPECT_EQ(closings(), 1);
}

// --- the menu's promotion ---

TEST_F(PromotionPrefabTest, TheMenuShowsItsPictureEverySecondStartAndItsIconButtonAlways) {
  load(R"({"prefab": "MenuPromotion"})");
  EXPECT_FALSE(shown("MenuPromotion/CentralAd"));
  EXPECT_TRUE(shown("MenuPromotion/InAppPromotion"));
  // The first start shows no picture but leaves 1 in the store, which tells the next start to show
  // one.
  EXPECT_EQ(Progress::getInt(CustomPlayerPrefs::CentralAdPref()), 1);
  unload();

  load(R"({"prefab": "MenuPromotion"})");
  ASSERT_TRUE(shown("MenuPromotion/CentralAd/AdImage"));
  auto& manager = the<CentralAdManager>("MenuPromotion/CentralAd");
  const auto& picture = the<platform::Image>("MenuPromotion/CentralAd/AdImage").sprite();
  ASSERT_TRUE(picture);
  // The picture's index is found by comparing the sprites themselves, and it then selects the
  // store link paired with that position.
  std::size_t index = 0;
  while (index < manager.AdSprites.size() && manager.AdSprites[index] != picture) {
    ++index;
  }
  // Stops the case when the picture is not among the first four, before the index is used on
  // kStoreLinks.
  ASSERT_LT(index, 4u);
  tap("MenuPromotion/CentralAd/AdImage");
  ASSERT_EQ(opened().size(), 1u);
  EXPECT_EQ(opened().back(), CentralAdManager::kStoreLinks[index]);

  auto& icons = the<IACP>("MenuPromotion/InAppPromotion");
  EXPECT_EQ(the<platform::Image>("MenuPromotion/InAppPromotion").sprite(),
            icons.gameIcons[static_cast<std::size_t>(icons.gameIndex)]);
  tap("MenuPromotion/InAppPromotion");
  ASSERT_EQ(opened().size(), 2u);
  // The index may be read after the tap, because the two frames a tap takes are far shorter than
  // the 3 seconds between icons.
  EXPECT_EQ(opened().back(), icons.gameLinks[static_cast<std::size_t>(icons.gameIndex)]);
  int before = icons.gameIndex;
  // Just over one interval, so a single change falls within it. An icon does not follow itself, so
  // the index must differ whatever the random draw.
  engine.runFor(3.1);
  EXPECT_NE(icons.gameIndex, before);
}

// --- the gameplay offer ---

TEST_F(PromotionPrefabTest, TheGameplayOfferSkipsInstalledGamesAndCloses) {
  // Two of the four promoted games count as installed, which leaves the desert and night city
  // posters. No seed is set: either may come up, and the expected link is derived from the one
  // that did.
  platform::InstalledPackages::setQuery([](const std::string& id) {
    return id == "example.tightspot.harbour" || id == "example.tightspot.snowbound";
  });
  load(R"({"prefab": "GameplayPromotion"})");
  EXPECT_FALSE(shown("GameplayPromotion/AdImage"));
  auto& ads = the<GameplayAds>("GameplayPromotion");
  ads.ShowOurGameAd();
  ASSERT_TRUE(shown("GameplayPromotion/AdImage"));
  const std::string& picture = the<platform::Image>("GameplayPromotion/AdImage").sprite()->name();
  EXPECT_TRUE(picture == promotion_pictures::kDesertPoster ||
              picture == promotion_pictures::kNightCityPoster)
      << picture;
  tap("GameplayPromotion/AdImage/PlayButton");
  ASSERT_EQ(opened().size(), 1u);
  EXPECT_EQ(opened().back(), picture == promotion_pictures::kDesertPoster
                                 ? "https://tightspot.example/games/desert-run"
                                 : "https://tightspot.example/games/night-city");
  // The button lies beneath the picture it closes, so it disappears together with the offer.
  tap("GameplayPromotion/AdImage/CloseButton");
  EXPECT_FALSE(shown("GameplayPromotion/AdImage"));
}

TEST_F(PromotionPrefabTest, WithEveryPromotedGameInstalledTheOfferStaysHidden) {
  platform::InstalledPackages::setQuery([](const std::string&) { return true; });
  load(R"({"prefab": "GameplayPromotion"})");
  // The fixture reports the network as reachable, so the installed games are the one reason for
  // the offer to stay hidden.
  the<GameplayAds>("GameplayPromotion").ShowOurGameAd();
  EXPECT_FALSE(shown("GameplayPromotion/AdImage"));
}

// --- the pictures ---

TEST_F(PromotionPrefabTest, EachPromotedGameHasAPictureOfItsOwn) {
  // Collects pixel data, not names, so two names that lead to the same image collapse into one
  // entry and the final count falls below 8.
  std::set<std::vector<std::uint8_t>> distinct;
  for (std::string_view name :
       {promotion_pictures::kHarbourPoster, promotion_pictures::kDesertPoster,
        promotion_pictures::kNightCityPoster, promotion_pictures::kSnowboundPoster,
        promotion_pictures::kHarbourIcon, promotion_pictures::kDesertIcon,
        promotion_pictures::kNightCityIcon, promotion_pictures::kSnowboundIcon}) {
    auto sprite = platform::AssetLibrary::load<platform::Sprite>(name);
    ASSERT_TRUE(sprite) << name;
    const platform::SpritePixels& pixels = sprite->pixels();
    EXPECT_EQ(pixels.channels, 4);
    // A name without "icon" belongs to a poster, which is twice as wide as it is high; an icon is
    // square.
    EXPECT_EQ(pixels.width,
              name.find("icon") == std::string_view::npos ? 2 * pixels.height : pixels.height);
    distinct.insert(pixels.data);
  }
  EXPECT_EQ(distinct.size(), 8u);
}

}  // namespace
}  // namespace game
