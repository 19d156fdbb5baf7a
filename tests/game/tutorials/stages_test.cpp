// The three tutorial stages: each shows its panel once, after its own wait in game time, and
// records that it was seen; a stored key keeps it quiet; the stages ignore one another.

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "game/level/general.h"
#include "game/state/custom_player_prefs.h"
#include "game/tutorials/enable_tutorials.h"
#include "platform/core/engine.h"
#include "platform/store/progress.h"
#include "platform/ui/image.h"

namespace game {
namespace {

// Puts a tutorial stage on a level layout, moves the engine's clock past its wait and checks the
// panel and the stored key. The parameterised tests take their component, key and wait from one
// table row; the two tests at the end set up the first stage by hand. The fixture builds the
// layout switched off, so the wait begins only when a test starts the level. The progress store is
// static and shared between tests, so it is cleared before a stage is placed.
struct StageCase {
  std::string name;
  std::string_view key;
  float delay;
  // Puts the stage on `layout` with `panel` as the panel it shows.
  std::function<void(platform::SceneObject& layout, platform::SceneObject& panel)> place;
};

// GoogleTest finds this by argument-dependent lookup and prints the stage's name in failure
// messages instead of the raw bytes of the struct.
void PrintTo(const StageCase& stage, std::ostream* out) {
  *out << stage.name;
}

// The waits here are the expected values, written out rather than read from the components, so
// changing a stage's wait means changing its row. The lambdas hide that each stage has its own
// component type and panel field.
const StageCase kStages[] = {
    {"First", keys::kTutorial, 4,
     [](platform::SceneObject& layout, platform::SceneObject& panel) {
       layout.addComponent<EnableFirstTutorial>().FirstTutorialPanel = &panel;
     }},
    {"Second", keys::kTutorial1, 4,
     [](platform::SceneObject& layout, platform::SceneObject& panel) {
       layout.addComponent<EnableSecondTutorial>().SecondTutorialPanel = &panel;
     }},
    {"Third", keys::kTutorial2, 6,
     [](platform::SceneObject& layout, platform::SceneObject& panel) {
       layout.addComponent<EnableThirdTutorial>().ThirdTutorialPanel = &panel;
     }},
};

// A key added to the table above belongs here too, or the independence test will not look at it.
const std::string_view kAllKeys[] = {keys::kTutorial, keys::kTutorial1, keys::kTutorial2};

class Stage : public ::testing::TestWithParam<StageCase> {
 protected:
  platform::Engine engine;
  platform::SceneObject* layout = nullptr;
  platform::SceneObject* panel = nullptr;

  Stage() {
    platform::Progress::reset();
    layout = &engine.createObject("Level");
    // The layout goes off before the stage is added to it, so no waiting time passes before
    // startLevel().
    layout->setActive(false);
    panel = &engine.createObject("Panel");
    panel->setActive(false);
    GetParam().place(*layout, *panel);
  }

  // The level manager switches the layout on at level start.
  void startLevel() {
    layout->setActive(true);
    engine.runFrame();
  }

  bool stored() const { return platform::Progress::hasKey(GetParam().key); }
};

TEST_P(Stage, ShowsItsPanelAfterItsWaitAndStoresItsKeyOnce) {
  startLevel();
  // The two runs bracket the wait: for a wait of 4 the panel must be hidden at 3.9 s and shown at
  // 4.1 s.
  engine.runFor(GetParam().delay - 0.1);
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_FALSE(stored());
  engine.runFor(0.2);
  EXPECT_TRUE(panel->activeSelf());
  EXPECT_EQ(platform::Progress::getInt(GetParam().key), 1);

  // The player closes it and plays the level again.
  panel->setActive(false);
  // Switching the layout off and on again stands for a replay. The panel was hidden first, so
  // finding it active later could only mean that the stage had shown it again.
  layout->setActive(false);
  startLevel();
  engine.runFor(GetParam().delay + 1);
  EXPECT_FALSE(panel->activeSelf()) << "seen once per installation";
}

TEST_P(Stage, DoesNothingWhenItsKeyIsStored) {
  platform::Progress::setInt(GetParam().key, 1);
  startLevel();
  engine.runFor(GetParam().delay + 1);
  EXPECT_FALSE(panel->activeSelf());
}

TEST_P(Stage, RunsWhateverTheOtherStagesRecordedAndRecordsOnlyItsOwnKey) {
  for (std::string_view key : kAllKeys) {
    if (key != GetParam().key) {
      platform::Progress::setInt(key, 1);
    }
  }
  startLevel();
  engine.runFor(GetParam().delay + 0.1);
  EXPECT_TRUE(panel->activeSelf());

  // The second half starts from an empty store, so whatever keys exist afterwards were written by
  // this stage.
  platform::Progress::reset();
  panel->setActive(false);
  layout->setActive(false);
  startLevel();
  engine.runFor(GetParam().delay + 0.1);
  for (std::string_view key : kAllKeys) {
    // Comparing two booleans checks both directions: the stage's own key must be there and the
    // other two must not.
    EXPECT_EQ(platform::Progress::hasKey(key), key == GetParam().key) << key;
  }
}

TEST_P(Stage, WaitsInGameTimeSoAPauseHoldsItBack) {
  startLevel();
  engine.runFor(1);
  platform::Time::setTimeScale(0);
  engine.runFor(GetParam().delay + 1);
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_FALSE(stored());
  platform::Time::setTimeScale(1);
  // One second had passed before the pause, so a wait of 4 needs 3 more, plus 0.1 of margin. Had
  // the paused time counted, the panel would have appeared during the pause.
  engine.runFor(GetParam().delay - 1 + 0.1);
  EXPECT_TRUE(panel->activeSelf());
}

TEST_P(Stage, LeavingDuringTheWaitRecordsNothingAndTheNextStartShowsIt) {
  startLevel();
  engine.runFor(GetParam().delay / 2);
  layout->setActive(false);
  // Half the wait plus this run exceeds the full wait, so a wait that went on while the layout was
  // off would show up here.
  engine.runFor(GetParam().delay + 1);
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_FALSE(stored());

  startLevel();
  engine.runFor(GetParam().delay + 0.1);
  EXPECT_TRUE(panel->activeSelf());
  EXPECT_TRUE(stored());
}

INSTANTIATE_TEST_SUITE_P(Tutorials, Stage, ::testing::ValuesIn(kStages),
                         [](const auto& info) { return info.param.name; });

// The first lesson also hides the camera touchpad and dims the driving-control images through
// the level controller.
TEST(FirstStage, HidesTheTouchpadAndDimsTheControls) {
  platform::Progress::reset();
  platform::Engine engine;
  platform::SceneObject& controls = engine.createObject("Controls");
  auto& pedal =
      engine.createObject("Accelerator", &controls.transform()).addComponent<platform::Image>();
  pedal.setColor({0.2f, 0.8f, 0.3f, 1});
  platform::SceneObject& touchpad = engine.createObject("Touchpad0", &controls.transform());
  auto& level = engine.createObject("General").addComponent<General>();
  // The null entry is an unassigned image slot, which the dimming has to pass over.
  level.ControllerImages = {&pedal, nullptr};

  platform::SceneObject& panel = engine.createObject("FirstTutorialPanel");
  panel.setActive(false);
  auto& stage = engine.createObject("Level1").addComponent<EnableFirstTutorial>();
  stage.FirstTutorialPanel = &panel;
  stage.TouchPad = &touchpad;

  engine.runFor(3.9);
  EXPECT_TRUE(touchpad.activeSelf());
  EXPECT_FLOAT_EQ(pedal.color().a, 1);
  engine.runFor(0.2);
  EXPECT_TRUE(panel.activeSelf());
  EXPECT_FALSE(touchpad.activeSelf());
  EXPECT_FLOAT_EQ(pedal.color().a, General::kLowControlAlpha);
  EXPECT_FLOAT_EQ(pedal.color().g, 0.8f) << "only the alpha is lowered";
}

// Without a touchpad or a level controller the panel still shows and the key is still stored.
TEST(FirstStage, MissingReferencesAreSkipped) {
  platform::Progress::reset();
  platform::Engine engine;
  auto& stage = engine.createObject("Level1").addComponent<EnableFirstTutorial>();
  // No panel, touchpad or controller is assigned here; the stage must still get through its 4 s
  // wait and store its key.
  engine.runFor(4.1);
  EXPECT_TRUE(stage.isActiveAndEnabled());
  EXPECT_TRUE(platform::Progress::hasKey(keys::kTutorial));
}

}  // namespace
}  // namespace game
