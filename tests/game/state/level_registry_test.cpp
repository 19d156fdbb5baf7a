/*
 * Checks the objects that carry a player's choices into a level: the registry that outlives a
 * scene load, the manager that turns on one course layout, the manager that turns on a car, and
 * the summary of how a level ended. The managers are built on inactive holders, filled in and then
 * activated, and the tests read the result from the active flags of the objects they were given.
 * Choices come from the store, which RegistryTest clears first so that an absent key really is
 * absent.
 */
#include <string>

#include "game/state/car_manager.h"
#include "game/state/game_manager.h"
#include "game/state/level_manager.h"
#include "game/state/level_outcome.h"
#include "level_fixture.h"

namespace game {
namespace {

using platform::Progress;

class RegistryTest : public ::testing::Test {
 protected:
  platform::Engine engine;
  RegistryTest() { Progress::reset(); }

  std::string loaded;
};

// The scene loader makes a new registry on each load, so the second load puts a fresh one beside
// the survivor of the first. The values are set between the loads and differ from what a new
// registry would be expected to hold, so keeping the wrong one would show.
TEST_F(RegistryTest, ASecondRegistryDestroysItselfAndTheFirstKeepsItsValues) {
  engine.setSceneLoader([](platform::Engine& e, const std::string&) {
    e.createObject("GameManager").addComponent<GameManager>();
    return true;
  });
  ASSERT_TRUE(engine.loadSceneNow("MainMenu - Baked"));
  GameManager* first = GameManager::instance.get().get();
  ASSERT_TRUE(first);
  first->LevelBeingPlayed = "12";
  first->LoadLevelScreen = true;
  first->deathCount = 2;

  ASSERT_TRUE(engine.loadSceneNow("MainMenu - Baked"));
  // A frame passes before the count, so a registry that is removed in the course of a frame is
  // gone by then.
  engine.runFrame();
  EXPECT_EQ(GameManager::instance.get().get(), first);
  EXPECT_EQ(first->LevelBeingPlayed, "12");
  EXPECT_TRUE(first->LoadLevelScreen);
  EXPECT_EQ(first->deathCount, 2);
  // Counting root objects is enough because the loader creates each registry without a parent.
  int registries = 0;
  for (platform::SceneObject* root : engine.rootObjects()) {
    registries += root->getComponent<GameManager>() ? 1 : 0;
  }
  EXPECT_EQ(registries, 1);
}

class LevelManagerTest : public RegistryTest {
 protected:
  LevelManager* manager = nullptr;
  std::vector<platform::SceneObject*> layouts;

  // Layout names count from 1 and list positions from 0, so layouts[9] is "Level10". All layouts
  // start inactive, which makes any active one the manager's doing. The function appends to
  // layouts, so a test that builds twice has to clear the list first.
  void build(int count) {
    platform::SceneObject& holder = engine.createObject("LevelManager");
    holder.setActive(false);
    manager = &holder.addComponent<LevelManager>();
    for (int i = 0; i < count; ++i) {
      platform::SceneObject& layout =
          engine.createObject("Level" + std::to_string(i + 1), &holder.transform());
      layout.setActive(false);
      layouts.push_back(&layout);
      manager->levels.emplace_back(&layout);
    }
    holder.setActive(true);
  }
  int activeLayouts() const {
    int count = 0;
    for (auto* layout : layouts) {
      count += layout->activeSelf() ? 1 : 0;
    }
    return count;
  }
};

// One active layout out of 45 shows that the manager turned on the stored one and left the others
// alone.
TEST_F(LevelManagerTest, ActivatesTheStoredLevelsLayoutOnly) {
  Progress::setInt(keys::kLevelNumber, 9);
  build(45);
  engine.runFrame();
  EXPECT_TRUE(layouts[9]->activeSelf());
  EXPECT_EQ(activeLayouts(), 1);
}

TEST_F(LevelManagerTest, FreshStorePlaysTheFirstLayout) {
  build(45);
  engine.runFrame();
  EXPECT_TRUE(layouts[0]->activeSelf());
}

TEST_F(LevelManagerTest, CustomLevelIgnoresTheStore) {
  Progress::setInt(keys::kLevelNumber, 9);
  build(45);
  // Set after build has activated the manager and still obeyed, because the layout is picked in
  // the first frame. The stored 9 must lose to the 3 given here.
  manager->customLevel = true;
  manager->levelIndex = 3;
  engine.runFrame();
  EXPECT_TRUE(layouts[3]->activeSelf());
  EXPECT_EQ(activeLayouts(), 1);
}

// With 45 layouts the valid positions are 0 to 44, so -1 lies just below the range, 45 just above
// it and 60 well beyond.
TEST_F(LevelManagerTest, AnIndexWithoutALayoutLeavesTheCourseEmpty) {
  for (int index : {-1, 45, 60}) {
    SCOPED_TRACE(index);
    Progress::setInt(keys::kLevelNumber, index);
    // Managers of earlier rounds stay in the engine. Clearing the list makes activeLayouts count
    // the new round's layouts alone.
    LevelManagerTest::layouts.clear();
    build(45);
    engine.runFrame();
    EXPECT_EQ(activeLayouts(), 0);
  }
  build(2);
  // The index is in range here but its entry is null. No expectation follows the frame: the test
  // passes if running it does not crash.
  manager->levels[1] = nullptr;
  manager->customLevel = true;
  manager->levelIndex = 1;
  engine.runFrame();
}

struct CarCase {
  const char* stored;  // nullptr: absent
  // Whether Mustang is already active before the manager runs. The three flags below are the
  // states expected afterwards.
  bool mustangAuthored;
  bool vantor, jeep, mustang;
};

// GoogleTest finds this overload by argument-dependent lookup and uses it to show the parameter of
// a failing case in place of its raw bytes.
void PrintTo(const CarCase& c, std::ostream* out) {
  *out << (c.stored ? c.stored : "(absent)")
       << (c.mustangAuthored ? ", Mustang authored active" : "");
}

class CarManagerTest : public RegistryTest, public ::testing::WithParamInterface<CarCase> {};

// A stored name that matches a car leaves that car alone active, even if Mustang was active
// before. An absent or unknown name turns on Vantor and leaves Mustang as it was, so with Mustang
// authored active both end up active, as the "Beetle" case expects.
TEST_P(CarManagerTest, ActivatesTheChosenCar) {
  const CarCase& c = GetParam();
  if (c.stored) {
    Progress::setString(CustomPlayerPrefs::CurrectCar(), c.stored);
  }
  platform::SceneObject& holder = engine.createObject("CarManager");
  holder.setActive(false);
  auto& manager = holder.addComponent<CarManager>();
  platform::SceneObject& vantor = engine.createObject("Vantor", &holder.transform());
  platform::SceneObject& jeep = engine.createObject("Jeep", &holder.transform());
  platform::SceneObject& mustang = engine.createObject("Mustang", &holder.transform());
  vantor.setActive(false);
  mustang.setActive(c.mustangAuthored);
  manager.Vantor = &vantor;
  manager.Jeep = &jeep;
  manager.Mustang = &mustang;
  holder.setActive(true);
  EXPECT_EQ(vantor.activeSelf(), c.vantor);
  EXPECT_EQ(jeep.activeSelf(), c.jeep);
  EXPECT_EQ(mustang.activeSelf(), c.mustang);
}

INSTANTIATE_TEST_SUITE_P(Choices, CarManagerTest,
                         ::testing::Values(CarCase{"Vantor", true, true, false, false},
                                           CarCase{"Jeep", true, false, true, false},
                                           CarCase{"Mustang", false, false, false, true},
                                           CarCase{nullptr, false, true, false, false},
                                           CarCase{nullptr, true, true, false, true},
                                           CarCase{"Beetle", true, true, false, true}));

// The level is a local struct run by hand inside a plain TEST, so it needs an empty TestBody to be
// concrete, and GoogleTest does not call SetUp on it. Completion is flagged a frame before game
// over, so the winning sequence has already started and the later flag must not turn the summary
// into a loss.
TEST(LevelOutcomeTest, SummaryFollowsTheEndSequenceThatStarted) {
  struct Level : LevelFixture {
    void TestBody() override {}
    void run() {
      build(4, "5");
      frame();
      EXPECT_EQ(currentOutcome().outcome, Outcome::running);
      EXPECT_EQ(currentOutcome().level, 5);
      EXPECT_EQ(currentOutcome().stars, 3);
      countCrash();
      general->CurrentStars = 2;
      General::levelComplete = true;
      frame();
      General::gameOver = true;
      frame();
      LevelOutcome outcome = currentOutcome();
      EXPECT_EQ(outcomeName(outcome.outcome), "won");
      EXPECT_EQ(outcome.stars, 2);
      EXPECT_EQ(outcome.crashes, 1);
    }
  } level;
  level.run();
  EXPECT_EQ(outcomeName(Outcome::lost), "lost");
}

}  // namespace
}  // namespace game
