/*
 * Covers the stretch from a level's first frame to the moment its driving controls appear. In that
 * frame the level clears what an earlier one left behind, reports its start and begins the opening
 * flight chosen by its index. After the flight's delay it shows the controls, hands the camera
 * from the animator to the driving control and settles the control method. The tests build a
 * level, run one frame to start it and then measure game time until the controls are active.
 */
#include <string>
#include <vector>

#include "level_fixture.h"

namespace game {
namespace {

using platform::Progress;

class LevelStartTest : public LevelFixture {};

// The static flags and the time scale are spoiled before build and the star count after it, so the
// checks show that the reset belongs to the first frame and not to creation. The log line carries
// the index, 6, while the analytics event carries the level number, 7.
TEST_F(LevelStartTest, FirstRunResetsTheLevelAndReportsItsStart) {
  platform::Time::setTimeScale(0);
  General::gameOver = true;
  General::levelComplete = true;
  General::soundsOff = true;
  build(6, "7");
  general->CurrentStars = 1;
  frame();

  EXPECT_EQ(general->CurrentStars, 3);
  EXPECT_EQ(platform::Time::timeScale(), 1);
  EXPECT_FALSE(General::gameOver);
  EXPECT_FALSE(General::levelComplete);
  EXPECT_FALSE(General::soundsOff);
  EXPECT_TRUE(platform::Log::contains("Level Start Val 6"));
  // An assertion and not an expectation, because the lines below read element 0 and must not run
  // on an empty list.
  ASSERT_EQ(platform::Analytics::lines().size(), 1u);
  EXPECT_NE(platform::Analytics::lines()[0].find(R"("event": "level_start_v72")"),
            std::string::npos)
      << platform::Analytics::lines()[0];
  EXPECT_NE(platform::Analytics::lines()[0].find(R"("params": {"level_index": 7}})"),
            std::string::npos)
      << platform::Analytics::lines()[0];
  EXPECT_EQ(General::Instance.get().get(), general);
  EXPECT_EQ(general->thisCarController.get(), car) << "the car registers itself when it starts";
}

// The control method key is absent until the controls come up. At that moment the level stores the
// steering method as the default and the car takes it over.
TEST_F(LevelStartTest, FreshStoreShowsTheControlsAfterFourSecondsWithTheSteeringWheel) {
  build(0, "1");
  frame();
  EXPECT_TRUE(animator->currentState().empty()) << "the first level has no flight";
  EXPECT_FALSE(Progress::hasKey(keys::kController));
  EXPECT_FALSE(active(general->mainControls));

  double shownAfter = gameSecondsUntil([&] { return active(general->mainControls); });
  EXPECT_NEAR(shownAfter, 4.0, kFrame);
  EXPECT_EQ(Progress::getInt(keys::kController), General::kSteeringMethod);
  EXPECT_EQ(car->thisController, ControllerType::steering);
  EXPECT_TRUE(driving->enabled());
  EXPECT_FALSE(animator->enabled());
}

// One row of expected behaviour. The state and speed matter for the playState kind alone and stay
// empty and 0 otherwise. Each delay is the game time from the start of the level to a showing of
// the controls.
struct FlightCase {
  int levelIndex;
  OpeningFlight::Kind kind;
  const char* state;
  float speed;
  std::vector<float> delays;
};

void PrintTo(const FlightCase& c, std::ostream* out) {
  *out << "level index " << c.levelIndex;
}

using Kind = OpeningFlight::Kind;

class OpeningFlightTest : public LevelFixture, public ::testing::WithParamInterface<FlightCase> {};

// Every level index, as the table of opening flights gives it.
std::vector<FlightCase> allFlights() {
  // The table is written out a second time here, apart from General's own, so that an accidental
  // change to a row there makes a test fail.
  std::vector<FlightCase> cases;
  for (int n = 0; n <= 44; ++n) {
    // The row for an index that no branch below names: no flight, and controls after 4 seconds.
    // That leaves 0, 1, 25, 32, 34, 35, 36, 39, 40, 41 and 43.
    FlightCase c{n, Kind::none, "", 0, {4}};
    auto in = [n](std::initializer_list<int> set) {
      for (int level : set) {
        if (level == n)
          return true;
      }
      return false;
    };
    // No index appears in two branches, so their order does not matter. Rows may share a state and
    // still differ: indexes 21 and 33 both play cam_level22, at speeds 0.05 and 0.07.
    if (in({2, 12, 22, 26, 30, 31, 42, 44}))
      c = {n, Kind::playState, "cam_reverse_anim", 0.06f, {6}};
    else if (in({14, 20}))
      c = {n, Kind::playState, "cam_long_right", 0.08f, {9.3f}};
    else if (in({5, 16}))
      c = {n, Kind::playState, "cam_level3", 0.05f, {5}};
    else if (in({3, 23, 38}))
      c = {n, Kind::playState, "cam_level4", 0.05f, {6.5f}};
    else if (in({4}))
      c = {n, Kind::playState, "cam_level20", 0.08f, {8.5f}};
    else if (in({27, 37}))
      c = {n, Kind::playState, "cam_level28", 0.05f, {10}};
    else if (n == 7)
      c = {n, Kind::playState, "cam_level8", 0.05f, {9}};
    else if (n == 8)
      c = {n, Kind::playState, "cam_level9", 0.05f, {9}};
    else if (n == 11)
      c = {n, Kind::playState, "cam_level12", 0.05f, {9}};
    else if (n == 19)
      c = {n, Kind::playState, "cam_level20", 0.05f, {9}};
    else if (n == 21)
      c = {n, Kind::playState, "cam_level22", 0.05f, {9}};
    else if (n == 33)
      c = {n, Kind::playState, "cam_level22", 0.07f, {9}};
    else if (in({9, 10, 15, 24, 28, 29}))
      c = {n, Kind::loadController, "", 0, {7, 9}};
    else if (n == 13)
      c = {n, Kind::playState, "cam_opposite", 0.05f, {7}};
    else if (in({6, 17, 18}))
      c = {n, Kind::playState, "cam_short_right", 0.05f, {6.5f}};
    cases.push_back(c);
  }
  return cases;
}

// First compares the row General returns with the expected one, then plays the level to see that
// the row is really acted on.
TEST_P(OpeningFlightTest, PlaysItsStateAndShowsTheControlsAtItsDelays) {
  const FlightCase& c = GetParam();
  OpeningFlight row = General::openingFlightFor(c.levelIndex);
  EXPECT_EQ(row.kind, c.kind);
  EXPECT_EQ(row.state, c.state);
  EXPECT_EQ(row.delays, c.delays);

  build(c.levelIndex, std::to_string(c.levelIndex + 1));
  const float authoredSpeed = 1;
  frame();
  if (c.kind == Kind::playState) {
    EXPECT_EQ(animator->currentState(), c.state);
    EXPECT_FLOAT_EQ(animator->speed(), c.speed);
    // At speed 0.05 two frames move the state by a tenth of a frame's time, so a larger value
    // would mean that it did not begin at its start.
    EXPECT_LE(animator->stateTime(), 2 * kFrame * c.speed) << "played from its start";
  } else if (c.kind == Kind::loadController) {
    ASSERT_TRUE(animator->controller());
    EXPECT_EQ(animator->controller()->name(), General::kSharedFlightController);
    EXPECT_FALSE(animator->currentState().empty()) << "the shared flight plays at once";
    EXPECT_FLOAT_EQ(animator->speed(), authoredSpeed);
  } else {
    EXPECT_TRUE(animator->currentState().empty());
    EXPECT_FLOAT_EQ(animator->speed(), authoredSpeed);
  }

  double start = gameTime();  // the level started in this frame
  // The delays all count from the same start. For {7, 9} the controls come up at 7 seconds, are
  // hidden again, and must return at 9, not at 16.
  for (float delay : c.delays) {
    // Each sequence runs its steps again: hide what the previous one showed.
    general->mainControls->setActive(false);
    animator->setEnabled(true);
    // The result is not needed: if the controls fail to appear, the wait gives up after 30 seconds
    // and the time check below fails, since no delay exceeds 10.
    gameSecondsUntil([&] { return active(general->mainControls); });
    EXPECT_NEAR(gameTime() - start, delay, kFrame) << "delay " << delay;
    EXPECT_FALSE(animator->enabled());
    EXPECT_TRUE(driving->enabled());
  }
}

// Test names must be unique and may not contain spaces, so each is built from the index alone,
// giving Level0 to Level44.
INSTANTIATE_TEST_SUITE_P(EveryLevel, OpeningFlightTest, ::testing::ValuesIn(allFlights()),
                         [](const auto& info) {
                           return "Level" + std::to_string(info.param.levelIndex);
                         });

// Index 9 is one of those that load the shared controller. The root is moved after build, which
// needs the real assets itself, and the cache is cleared so that a controller loaded by an earlier
// test cannot answer. The wait returns -1 if the controls stay hidden, so any result from 0 up
// means that the level can still be played.
TEST_F(LevelStartTest, MissingSharedControllerStillShowsTheControls) {
  build(9, "10");
  platform::AssetLibrary::setRoot(std::filesystem::temp_directory_path() / "no-such-assets");
  platform::AssetLibrary::clearCache();
  frame();
  platform::AssetLibrary::setRoot(TIGHT_SPOT_SOURCE_DIR "/assets");
  EXPECT_FALSE(animator->controller());
  EXPECT_GE(gameSecondsUntil([&] { return active(general->mainControls); }), 0);
}

}  // namespace
}  // namespace game
