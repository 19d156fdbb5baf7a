// The panels switched by the game's state: hidden by a pause, the promotion image behind the
// quit question, the feedback form's send button, and the page the level selection opens on.

#include "game/menus/panel_toggles.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "game/state/custom_player_prefs.h"
#include "platform/core/engine.h"
#include "platform/store/progress.h"
#include "platform/ui/button.h"

namespace game {
namespace {

using platform::SceneObject;

// Stored progress outlives an engine, so it is cleared for each test; the page of the level
// selection depends on a stored number, and one left over would choose the wrong page.
class PanelTogglesTest : public ::testing::Test {
 protected:
  platform::Engine engine;

  PanelTogglesTest() { platform::Progress::reset(); }

  SceneObject& object(const std::string& name, bool active) {
    SceneObject& made = engine.createObject(name);
    made.setActive(active);
    return made;
  }
};

// The pair holds the time scale to set and whether the object is still shown afterwards.
class OnPauseDisableTest : public PanelTogglesTest,
                           public ::testing::WithParamInterface<std::pair<float, bool>> {};

TEST_P(OnPauseDisableTest, HidesItsObjectOnlyWhenTheGameStandsStill) {
  auto [timeScale, staysShown] = GetParam();
  SceneObject& hint = object("Hint", true);
  hint.addComponent<OnPauseDisable>();
  // One frame at the normal scale lets the component start before the scale changes.
  engine.runFrame();
  platform::Time::setTimeScale(timeScale);
  engine.runFrame();
  EXPECT_EQ(hint.activeSelf(), staysShown);
  platform::Time::setTimeScale(1);
  engine.runFrame();
  EXPECT_EQ(hint.activeSelf(), staysShown) << "nothing brings it back by itself";
}

// 0.01 is the telling row: however slow the game runs, only a full stop hides the object. The
// names use hundredths because a test name may not contain a point.
INSTANTIATE_TEST_SUITE_P(TimeScales, OnPauseDisableTest,
                         ::testing::Values(std::pair{0.0f, false}, std::pair{0.01f, true},
                                           std::pair{1.0f, true}),
                         [](const auto& info) {
                           return "Scale" +
                                  std::to_string(static_cast<int>(info.param.first * 100));
                         });

TEST_F(PanelTogglesTest, ThePromotionImageHidesWhileTheQuitQuestionIsShown) {
  SceneObject& quit = object("QuitPanel", false);
  SceneObject& promotion = object("MainMenuInHouseAd", true);
  quit.addComponent<OnQuitEnable>().MainMenuInHouseAd = &promotion;
  // No frame is run after either switch, so the image must change as the panel is shown or hidden,
  // not at a later update.
  quit.setActive(true);
  EXPECT_FALSE(promotion.activeSelf());
  quit.setActive(false);
  EXPECT_TRUE(promotion.activeSelf());
}

TEST_F(PanelTogglesTest, MakeActiveLetsTheSendButtonBePressed) {
  SceneObject& send = object("Send", true);
  auto& button = send.addComponent<platform::Button>();
  button.setInteractable(false);
  auto& form = object("Form", true).addComponent<MakeSencInteractable>();
  // The form holds the scene object and not the button itself, so MakeActive has to look for a
  // button on it, which may be missing.
  form.SendButton = &send;
  form.MakeActive();
  EXPECT_TRUE(button.interactable());
  form.SendButton = &object("NoButtonHere", true);
  form.MakeActive();  // an object without a button is skipped
}

// `levelNumber` is counted from 0 and empty when nothing was ever stored; `page` is an index from
// 0 as well.
struct PageCase {
  std::optional<int> levelNumber;
  int page;
};

class AutoEnablePanelTest : public PanelTogglesTest,
                            public ::testing::WithParamInterface<PageCase> {};

TEST_P(AutoEnablePanelTest, OpensThePageOfTheLevelPlayedLast) {
  if (GetParam().levelNumber) {
    platform::Progress::setInt(keys::kLevelNumber, *GetParam().levelNumber);
  }
  SceneObject& selection = object("LevelSelection", false);
  auto& pages = selection.addComponent<AutoEnablePanel>();
  // Whatever the scene left open, only the chosen page is shown.
  pages.ThreePanels = {&object("Page1", true), &object("Page2", true), &object("Page3", false)};
  // Shown only now, with its three pages already filled in, because the page is chosen as the
  // selection opens.
  selection.setActive(true);
  engine.runFrame();
  for (int page = 0; page < AutoEnablePanel::kPageCount; ++page) {
    // Checks every page, so the right one must be open and the other two closed.
    EXPECT_EQ(pages.ThreePanels[static_cast<std::size_t>(page)]->activeSelf(),
              page == GetParam().page)
        << page;
  }
}

// The rows sit on both sides of each page's edge, with twenty levels to a page: 19 is the last of
// page 0, 20 the first of page 1, 39 its last, and 40 the first of page 2. 44 is the last level,
// and a missing number opens page 0.
INSTANTIATE_TEST_SUITE_P(LevelNumbers, AutoEnablePanelTest,
                         ::testing::Values(PageCase{std::nullopt, 0}, PageCase{19, 0},
                                           PageCase{20, 1}, PageCase{39, 1}, PageCase{40, 2},
                                           PageCase{44, 2}),
                         [](const auto& info) {
                           return info.param.levelNumber
                                      ? "Level" + std::to_string(*info.param.levelNumber)
                                      : std::string("Absent");
                         });

}  // namespace
}  // namespace game
