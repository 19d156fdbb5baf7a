// The garage through the real executable, headless, fed an input file that browses to the Jeep,
// tries to choose it, presses its unlock button and goes back to the menu: with too few stars
// the Jeep stays locked and the Vantor stays chosen; with 40 the Jeep unlocks, is chosen and is
// the car the next level drives.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/app/executable_run.h"

namespace {

const std::filesystem::path kInputs =
    TIGHT_SPOT_SOURCE_DIR "/tests/game/garage/browse_to_jeep.json";

using executable_run::capture;
using executable_run::RunResult;

class GarageRunTest : public executable_run::DataFolderTest<> {
 protected:
  RunResult play(const std::string& arguments) {
    return executable_run::run("--headless --data-dir '" + dataDir.string() + "' --no-analytics " +
                               arguments);
  }
  RunResult browse(const std::string& extra) {
    return play("--scene Garage --inputs '" + kInputs.string() + "' --seconds 6.5 --log '" +
                (dataDir / "run.log").string() + "' --report - " + extra);
  }
  // One stored key as the sqlite3 shell prints it.
  std::string stored(const std::string& key) {
    RunResult r = capture("sqlite3 '" + (dataDir / "progress.db").string() +
                          "' \"select coalesce(text_value, int_value) from progress where key = '" +
                          key + "'\" 2>&1");
    return r.out;
  }
  std::string log() { return capture("cat '" + (dataDir / "run.log").string() + "' 2>&1").out; }
};

TEST_F(GarageRunTest, TheJeepStaysLockedWithoutTheStars) {
  RunResult r = browse("--set PlayerStarAmount=39");
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_NE(log().find("no control \"GarageCanvas/GUI/SelectButton\""), std::string::npos)
      << "the locked Jeep offers no select button";
  EXPECT_EQ(stored("CurrentCar"), "Vantor\n");
  EXPECT_EQ(stored("JeepBuyPref"), "");
  EXPECT_NE(r.out.find("\"scene\": \"MainMenu - Baked\""), std::string::npos) << r.out;
}

TEST_F(GarageRunTest, FortyStarsUnlockTheJeepWhichTheNextLevelDrives) {
  RunResult r = browse("--set PlayerStarAmount=40");
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(stored("CurrentCar"), "Jeep\n");
  EXPECT_EQ(stored("JeepBuyPref"), "1\n");
  EXPECT_EQ(stored("PlayerStarAmount"), "40\n") << "unlocking spends no stars";
  EXPECT_NE(r.out.find("\"scene\": \"MainMenu - Baked\""), std::string::npos)
      << "the back button reached the menu: " << r.out;

  RunResult level = play("--level 1 --seconds 0.5 --report -");
  ASSERT_EQ(level.status, 0) << level.out;
  EXPECT_NE(level.out.find("\"car\": {\"name\": \"Jeep\""), std::string::npos) << level.out;
}

}  // namespace
